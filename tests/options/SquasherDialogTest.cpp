// The squasher dialog: its design state, the length box, the enabling of the recipient group,
// what it writes byte for byte beside the size limit's lines, a write that fails and a second
// opening.
#include "options/SquashLength.h"
#include "options/frmAttachmentsSize.h"
#include "options/frmSquasher.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/options/PickerScript.h"

#include <QFileInfo>

using namespace platform::controls;
using namespace testing_support;
using options::frmSquasher;

namespace {

// Like the size dialog's fixture, it keeps one dialog for the whole test, so repeated open() calls
// exercise the reset and the reading of the files.
class SquasherDialog : public OptionsDialogFixture {
protected:
    void open() {
        dialog.Initalise();
        dialog.show();
    }
    QList<bool> groupEnabled() const {
        // In order: the recipient list, the button that adds and the button that deletes. The last
        // also needs a selected row, so it can be off while the other two are on.
        return {dialog.List1.enabled(), dialog.Command3.enabled(), dialog.Command10.enabled()};
    }

    frmSquasher dialog{main};
};

} // namespace

TEST(SquasherDialogLength, TheBoxKeepsAWholeNumberFromOneTo32767) {
    // Rounding comes before the range check: "0.6" gives 1, but "0.4" gives 0, which is out of
    // range and becomes 80. A half goes to the even number, so "160.5" gives 160. Trailing letters
    // are dropped and a comma counts as a thousands mark, while "5-2" is refused as a whole
    // instead of being read as 5.
    const std::pair<QString, QString> cases[] = {
        {"0", "80"},      {"-5", "80"},       {"", "80"},      {"abc", "80"}, {"120abc", "120"},
        {"100000", "80"}, {"32767", "32767"}, {"32768", "80"}, {"0.6", "1"},  {"0.4", "80"},
        {"160.5", "160"}, {"1,234", "1234"},  {"5-2", "80"},   {"12", "12"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(options::SquashLengthText(typed), kept) << typed.toStdString();
}

TEST_F(SquasherDialog, WithoutFilesTheDesignState) {
    open();
    EXPECT_EQ(dialog.windowTitle(), "Text squasher");
    EXPECT_EQ(dialog.PTxtSquashChars.text(), "80");
    EXPECT_TRUE(dialog.PSquashFormat[0].value());
    EXPECT_TRUE(dialog.PSquashApplyTo[1].value());
    // PSquashApplyTo[1] is the design choice, so the list and Command3 are on; nothing is
    // selected, so Command10 is off.
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, false}));
}

TEST_F(SquasherDialog, TheApplyToChoiceAndAListClickEnableTheGroup) {
    writeProfileFile("sqDefault.prf", "sms@phone.test\r\n");
    open();
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, false})); // no stored choice
    dialog.List1.setListIndex(0);
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, true}));
    dialog.PSquashApplyTo[0].setValue(true);
    EXPECT_EQ(groupEnabled(), QList<bool>({false, false, false}));
    // The selected row outlives the time the group was off, so Command10 comes back without
    // another click in the list.
    dialog.PSquashApplyTo[1].setValue(true);
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, true}));
    dialog.Command10.click();
    // Deleting the only entry leaves no selection: just Command10 goes off, and addresses can
    // still be added.
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, false}));

    // The stored choice must govern the enabling from the moment the dialog opens, without a click
    // on either choice.
    writeProfileFile("sDefault.prf", "PSquashApplyTo,1,False\r\nPSquashApplyTo,0,True\r\n");
    open();
    EXPECT_TRUE(dialog.PSquashApplyTo[0].value());
    EXPECT_EQ(groupEnabled(), QList<bool>({false, false, false}));
}

TEST_F(SquasherDialog, LeavingTheLengthBoxMakesItWhole) {
    open();
    dialog.PTxtSquashChars.setText("120abc");
    // Emitted by hand, so the check does not depend on the window really having the focus.
    emit dialog.PTxtSquashChars.lostFocus();
    EXPECT_EQ(dialog.PTxtSquashChars.text(), "120");
    // OK by Enter, the focus still in the box: the saved length is whole too.
    dialog.PTxtSquashChars.setText("0.6");
    // No lostFocus comes before this click, so saving has to make the length whole by itself:
    // "0.6" is written as 1.
    dialog.Command1.click();
    EXPECT_TRUE(readProfileFile("sDefault.prf").startsWith("PTxtSquashChars,0,1\r\n"));
}

TEST_F(SquasherDialog, EachWindowSavesAfterTheOtherKeepingItsLines) {
    // A line that neither dialog knows; it has to survive all three saves below, at the head of
    // the file.
    writeProfileFile("sDefault.prf", "Other,0,kept\r\n");
    open();
    dialog.PTxtSquashChars.setText("40");
    dialog.PSquashFormat[1].setValue(true);
    // The address is typed and confirmed with Enter instead of being picked from a list; the
    // handler must be in place before Command3 is clicked.
    whenPickerOpens([](options::frmAddEmail& picker) {
        typeKeys(picker.Text1.widget(), "sms@phone.test");
        pressEnter(picker.Text1.widget());
    });
    dialog.Command3.click();
    EXPECT_EQ(dialog.List1.entries(), QStringList{"sms@phone.test"});
    EXPECT_TRUE(dialog.Command10.enabled());
    dialog.Command1.click();
    EXPECT_FALSE(dialog.isVisible());
    // The choices are written from the highest index down, the unchosen ones as False, so each
    // save writes the full set of six lines.
    const QByteArray squasher = "PTxtSquashChars,0,40\r\nPSquashFormat,2,False\r\n"
                                "PSquashFormat,1,True\r\nPSquashFormat,0,False\r\n"
                                "PSquashApplyTo,1,True\r\nPSquashApplyTo,0,False\r\n";
    EXPECT_EQ(readProfileFile("sDefault.prf"), "Other,0,kept\r\n" + squasher);
    EXPECT_EQ(readProfileFile("sqDefault.prf"), "sms@phone.test\r\n");

    // A second window on the same profile. Both save into sDefault.prf, so each may replace its
    // own lines only.
    options::frmAttachmentsSize size(main);
    size.Initalise();
    size.show();
    size.Psize[1].setValue(true);
    size.PApplyTo[0].setValue(true);
    size.Command1.click();
    const QByteArray sizeLines = "PApplyTo,1,False\r\nPApplyTo,0,True\r\n"
                                 "Psize,0,False\r\nPsize,1,True\r\nPCboMax,0,2 mb\r\n";
    // The size dialog had no lines in the file yet, so its five go to the end and the rest stays
    // as it was.
    EXPECT_EQ(readProfileFile("sDefault.prf"), "Other,0,kept\r\n" + squasher + sizeLines);

    // Reads the file again after the other window's save; its own lines must be found though the
    // size limit's now follow them.
    open();
    EXPECT_EQ(dialog.PTxtSquashChars.text(), "40");
    EXPECT_TRUE(dialog.PSquashFormat[1].value());
    dialog.PSquashFormat[2].setValue(true);
    dialog.Command1.click();
    // Saving takes the dialog's old lines out and appends the new ones, so the squasher's block
    // moves behind the size limit's. The second replacement spells out the full name because
    // PSquashApplyTo,1,True has the same ending and must not change.
    EXPECT_EQ(readProfileFile("sDefault.prf"),
              "Other,0,kept\r\n" + sizeLines +
                  QByteArray(squasher)
                      .replace("2,False", "2,True")
                      .replace("PSquashFormat,1,True", "PSquashFormat,1,False"));
}

TEST_F(SquasherDialog, OkWithAnEmptyListLeavesAnEmptyFileAndCancelWritesNothing) {
    writeProfileFile("sqDefault.prf", "gone@x.org\r\n");
    open();
    dialog.List1.setListIndex(0);
    dialog.Command10.click();
    dialog.PTxtSquashChars.setText("20");
    dialog.Command2.click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(readProfileFile("sqDefault.prf"), "gone@x.org\r\n");
    // Cancel must not even create the settings file, which did not exist before.
    EXPECT_FALSE(QFileInfo::exists(profileFile("sDefault.prf")));
    // The address is back after the cancelled deletion, so the same steps can be repeated, this
    // time ending with OK.
    open();
    dialog.List1.setListIndex(0);
    dialog.Command10.click();
    dialog.Command1.click();
    EXPECT_TRUE(QFileInfo::exists(profileFile("sqDefault.prf")));
    EXPECT_EQ(readProfileFile("sqDefault.prf"), "");
}

TEST_F(SquasherDialog, AFailedWriteIsReportedAndTheDialogStaysOpen) {
    // Saving writes the settings and the address list; each is made to fail on its own, on a
    // freshly opened dialog.
    for (const char* file : {"sDefault.prf", "sqDefault.prf"}) {
        open();
        expectUnsavedReported(
            dialog, [this] { dialog.Command1.click(); }, file);
    }
}

TEST_F(SquasherDialog, ASecondOpeningListsEachEntryOnceFromTheFiles) {
    writeProfileFile("sqDefault.prf", "sms@phone.test\r\n");
    // Holds the length alone, so the apply-to choice has no stored value and must return to its
    // design state on the second opening.
    writeProfileFile("sDefault.prf", "PTxtSquashChars,0,60\r\n");
    open();
    dialog.PTxtSquashChars.setText("70"); // unsaved
    dialog.PSquashApplyTo[0].setValue(true);
    open();
    EXPECT_EQ(dialog.List1.entries(), QStringList{"sms@phone.test"});
    EXPECT_EQ(dialog.PTxtSquashChars.text(), "60");
    EXPECT_TRUE(dialog.PSquashApplyTo[1].value());
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, false}));
}

TEST_F(SquasherDialog, HelpOpensTheSquasherTopic) {
    program.write("help/text_squasher_configure.htm", "<html></html>");
    open();
    dialog.Command4.click();
    // Stops the test before the first element is read if no help was opened.
    ASSERT_EQ(help.opened.size(), 1);
    EXPECT_TRUE(help.opened[0].endsWith("text_squasher_configure.htm"));
}
