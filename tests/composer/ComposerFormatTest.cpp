/*
 * Checks how the composer switches a message between HTML and Text, and what that does to the page
 * on disk, the editor, the layout and the changed flag; later tests cover form loading, header
 * edits, printing and closing. A test picks an entry of the toolbar's Format menu, with the answer
 * to the warning scripted beforehand, then reads the results from the page, the editor double and
 * the window. Conversion runs one way: Text rewrites the page from the editor's text and loads it
 * again, while HTML changes only the mode and the bar.
 */
#include "store/HtmlToText.h"
#include "tests/composer/ComposerFixture.h"

#include <QFile>

using testing_support::ComposerFixture;
using namespace platform;

namespace {

const QString kWarning = "Warning - changing to Text means you may loose much of the formatting "
                         "in the current message.\r\n\r\nAre you sure?";

class ComposerFormat : public ComposerFixture {
protected:
    void SetUp() override {
        page = folder.write("temp1.htm", "<p><b>Hello</b></p>");
        editor.loadDocument(page);
        // The double records the load just made; emptied here, the list holds only loads the
        // composer makes during a test.
        editor.loads.clear();
        w.FormatDisplay(1);
        // Reset after the set-up steps, so a true flag later comes from the test's own actions.
        w.bChanged = false;
        w.show();
    }
    QString entry(int i) { return tlb1("Format").buttonMenuText(i); }
    // Entries count from 1, with the same numbers FormatDisplay() takes: 1 is HTML, 2 is Text.
    void choose(int i) { w.tlb1.clickButtonMenu(tlb1("Format"), i); }

    QString page;
};

} // namespace

TEST_F(ComposerFormat, TheMarkShowsTheFormatAndStartsAtHtml) {
    // A new window is needed because SetUp has already called FormatDisplay(1) on w, and the
    // labels before any such call are checked first.
    composer::frmMessage fresh{&editor};
    EXPECT_EQ(fresh.tlb1.button("Format")->buttonMenuText(1), "HTML");
    EXPECT_EQ(fresh.tlb1.button("Format")->buttonMenuText(2), "Text");
    EXPECT_TRUE(fresh.IsHtmlMode());
    fresh.FormatDisplay(2);
    // The marked entry starts with a bullet and two blanks, the other with three blanks, so both
    // prefixes are three characters long.
    EXPECT_EQ(fresh.tlb1.button("Format")->buttonMenuText(1), "   HTML");
    EXPECT_EQ(fresh.tlb1.button("Format")->buttonMenuText(2), QString::fromUtf8("\u2022  Text"));
    EXPECT_FALSE(fresh.IsHtmlMode());
    // Neither 3 nor 0 is a format, so the mode must stay at the Text set above.
    fresh.FormatDisplay(3);
    fresh.FormatDisplay(0);
    EXPECT_FALSE(fresh.IsHtmlMode());
    fresh.FormatDisplay(1);
    EXPECT_EQ(fresh.tlb1.button("Format")->buttonMenuText(1), QString::fromUtf8("\u2022  HTML"));
    EXPECT_EQ(fresh.tlb1.button("Format")->buttonMenuText(2), "   Text");
    EXPECT_TRUE(fresh.IsHtmlMode());
}

TEST_F(ComposerFormat, TextWithYesConvertsTheEditorsTextAndHidesTheBar) {
    editor.text = "Hello\r\nthere";
    dialogs.messageAnswers = {vbYes};
    choose(2);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, kWarning);
    // vbDefaultButton2 makes No the default, so a hasty Return does not give up the formatting.
    EXPECT_EQ(dialogs.shown[0].style, vbYesNo + vbDefaultButton2 + vbExclamation);
    EXPECT_EQ(dialogs.shown[0].title, "");
    EXPECT_EQ(folder.read("temp1.htm"), store::CourierPage("Hello\r\nthere"));
    EXPECT_EQ(editor.loads, QStringList({page}));
    EXPECT_TRUE(w.bChanged);
    EXPECT_FALSE(w.IsHtmlMode());
    EXPECT_FALSE(w.tbEdit.visible());
    // With the bar hidden the editor moves up to the lower edge of Frame1; with the bar shown it
    // starts below tbEdit, as the test of the way back to HTML checks.
    EXPECT_EQ(w.layout().DHTMLEdit1.Top, w.layout().Frame1.Top + w.layout().Frame1.Height);
}

TEST_F(ComposerFormat, TextWithNoAndTheMarkedEntryChangeNothing) {
    dialogs.messageAnswers = {vbNo};
    choose(2);
    EXPECT_EQ(dialogs.shown.size(), 1);
    choose(1); // already marked: not even asked
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(w.bChanged);
    EXPECT_TRUE(w.IsHtmlMode());
    EXPECT_TRUE(w.tbEdit.visible());
    EXPECT_EQ(folder.read("temp1.htm"), "<p><b>Hello</b></p>");
    EXPECT_TRUE(editor.loads.isEmpty());
}

TEST_F(ComposerFormat, BackToHtmlConvertsNothingAndShowsTheBar) {
    dialogs.messageAnswers = {vbYes};
    choose(2);
    // Kept to show that going back leaves the converted page as it is: the bold of the original
    // does not return.
    const QByteArray converted = folder.read("temp1.htm");
    editor.loads.clear();
    // The switch to Text has set the flag, so it is cleared to see the switch back set it by
    // itself.
    w.bChanged = false;
    choose(1);
    // The list was not emptied after the first switch, so 1 means that the way back asked nothing.
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(editor.loads.isEmpty());
    EXPECT_EQ(folder.read("temp1.htm"), converted);
    EXPECT_TRUE(w.bChanged);
    EXPECT_TRUE(w.IsHtmlMode());
    EXPECT_TRUE(w.tbEdit.visible());
    EXPECT_EQ(w.layout().DHTMLEdit1.Top, w.layout().tbEdit.Top + w.layout().tbEdit.Height);
}

TEST_F(ComposerFormat, ASecondSwitchToTextKeepsTheLatestText) {
    // Each switch writes the page from the editor's text of the moment, also over the page
    // the switch before it wrote.
    editor.text = "first";
    // Each switch to Text asks again and uses up one answer; the switch to HTML between them takes
    // none.
    dialogs.messageAnswers = {vbYes, vbYes};
    choose(2);
    choose(1);
    editor.text = "first, then edited";
    choose(2);
    EXPECT_EQ(folder.read("temp1.htm"), store::CourierPage("first, then edited"));
    EXPECT_EQ(editor.loads, QStringList({page, page}));
}

TEST_F(ComposerFormat, AShortDocumentPathIsNeitherAskedAboutNorConverted) {
    // For this four-character path the question and the conversion are both skipped, but the mode
    // still changes and the message still counts as changed.
    editor.path = "x.ht";
    choose(2);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(editor.loads.isEmpty());
    EXPECT_FALSE(w.IsHtmlMode());
    EXPECT_TRUE(w.bChanged);
}

TEST_F(ComposerFormat, FormLoadFillsTheFontBoxesAndStartsUnchanged) {
    // Both start with values Form_Load must replace; left at their defaults, they would pass even
    // if it reset nothing.
    w.MessageIdSaved = "id1";
    w.bChanged = true;
    w.Form_Load();
    EXPECT_EQ(w.MessageIdSaved, "");
    EXPECT_FALSE(w.bChanged);
    EXPECT_EQ(w.FontCombo.entries(), QStringList({"Times New Roman", "Arial", "Tahoma", "Courier",
                                                  "Verdana", "Wingdings", "More Fonts..."}));
    EXPECT_EQ(w.FontCombo.listIndex(), 0);
    EXPECT_EQ(w.FontSizeCombo.entries(), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_FALSE(w.FontSizeCombo.visible());
    EXPECT_TRUE(editor.executed.isEmpty()) << "the first selection sends no font";
}

TEST_F(ComposerFormat, EveryHeaderChangeMarksTheMessageChanged) {
    for (platform::controls::TextBox* box :
         {&w.txtFrom, &w.txtTo, &w.txtCc, &w.txtBcc, &w.txtSubject, &w.txtAttach}) {
        // Without this reset the first box would leave the flag set, and a later box that fails to
        // set it would go unnoticed.
        w.bChanged = false;
        box->setText("x@example.com");
        EXPECT_TRUE(w.bChanged) << box->name().toStdString();
    }
}

TEST_F(ComposerFormat, DocumentDetailsSwitchesTheEditorsMarks) {
    EXPECT_FALSE(w.mnuEditViewDetails.checked());
    w.mnuEditViewDetails.click();
    EXPECT_TRUE(editor.details);
    EXPECT_TRUE(w.mnuEditViewDetails.checked());
    w.mnuEditViewDetails.click();
    EXPECT_FALSE(editor.details);
    EXPECT_FALSE(w.mnuEditViewDetails.checked());
}

TEST_F(ComposerFormat, PrintPrintsTheMessageUnderItsSubject) {
    w.txtSubject.setText("Plans");
    w.mnuFilePrint.click();
    EXPECT_EQ(editor.printed, QStringList{"Plans"});
    // Printing neither closes the window nor goes through the editor's command list; the subject
    // reaches the double's own print record.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(editor.executed.isEmpty());
}

TEST_F(ComposerFormat, CloseAsksWhatClosingTheWindowAsks) {
    // The answer in the first row is not used, as an unchanged message asks nothing. With changes,
    // Cancel keeps the window open and No lets it close.
    const struct {
        bool changed;
        int answer;
        bool staysOpen;
        int questions;
    } cases[] = {
        {false, vbYes, false, 0}, // nothing to save: closes at once
        {true, vbCancel, true, 1},
        {true, vbNo, false, 1},
    };
    for (const auto& c : cases) {
        // An earlier row may have closed the window, so it is shown again for each.
        w.show();
        w.bChanged = c.changed;
        dialogs.shown.clear();
        // Assigned, not appended: the unused Yes of the first row must not answer the question of
        // the second.
        dialogs.messageAnswers = {c.answer};
        w.mnuFileClose.click();
        EXPECT_EQ(w.isVisible(), c.staysOpen) << c.answer;
        // Must stop the test on a mismatch, since shown[0] is read next when a question is
        // expected.
        ASSERT_EQ(dialogs.shown.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(dialogs.shown[0].text, "Save changes to this message?");
        }
    }
}
