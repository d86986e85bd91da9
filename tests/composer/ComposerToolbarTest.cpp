/*
 * Checks the composer's two toolbars, its edit menu and its format boxes against the editor they
 * drive. Most tests script the fixture's editor: they set the statuses and values it reports, call
 * changeDisplay so that the window reads them, and then compare buttons, menu items and boxes.
 * Traffic the other way starts with a click or a list choice and is read back from the editor's
 * executed list, which has to be cleared between steps because it accumulates. The last test runs
 * a real text editor instead, where display changes arrive through the event loop.
 */
#include "platform/editor/TextEditHtmlEditor.h"
#include "tests/composer/ComposerFixture.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>

using testing_support::ComposerFixture;
using namespace platform;

namespace {

using ComposerToolbar = ComposerFixture;

const char* const kFormatKeys[] = {"tlb2Bold",         "tlb2Italic",      "tlb2Underline",
                                   "tlb2Numbers",      "tlb2Bullets",     "tlb2Outdent",
                                   "tlb2Indent",       "tlb2LeftJustify", "tlb2Center",
                                   "tlb2RightJustify", "tlb2Color"};
// Runs parallel to kFormatKeys: entry i is the command of button i, so both arrays must keep the
// same order. Colour stays last because the click test walks the first ten entries alone.
const int kFormatCommands[] = {DECMD_BOLD,         DECMD_ITALIC,      DECMD_UNDERLINE,
                               DECMD_ORDERLIST,    DECMD_UNORDERLIST, DECMD_OUTDENT,
                               DECMD_INDENT,       DECMD_JUSTIFYLEFT, DECMD_JUSTIFYCENTER,
                               DECMD_JUSTIFYRIGHT, DECMD_SETFORECOLOR};

} // namespace

TEST_F(ComposerToolbar, FormattingButtonsFollowTheEditorsStatus) {
    // A button can be enabled without being pressed. Latched gives enabled and value 1, while
    // Ninched, a mixed selection, gives enabled and value 0. Supported on its own is not enough to
    // enable.
    const struct {
        int status;
        bool enabled;
        int pressed;
    } cases[] = {{DECMDF_NOTSUPPORTED, false, 0}, {DECMDF_DISABLED, false, 0},
                 {DECMDF_SUPPORTED, false, 0},    {DECMDF_ENABLED, true, 0},
                 {DECMDF_LATCHED, true, 1},       {DECMDF_NINCHED, true, 0}};
    for (const auto& c : cases) {
        for (const int command : kFormatCommands)
            editor.statuses[command] = c.status;
        editor.changeDisplay();
        for (const char* key : kFormatKeys) {
            EXPECT_EQ(tlb2(key).enabled(), c.enabled) << key << " at " << c.status;
            EXPECT_EQ(tlb2(key).value(), c.pressed) << key << " at " << c.status;
        }
    }
    // Each button its own command.
    editor.statuses[DECMD_ITALIC] = DECMDF_LATCHED;
    // The loop's last row left every format command Ninched, so Italic is now the single latched
    // one. If the buttons shared one status, Bold would show 1 here as well.
    editor.changeDisplay();
    EXPECT_EQ(tlb2("tlb2Italic").value(), 1);
    EXPECT_EQ(tlb2("tlb2Bold").value(), 0);
}

TEST_F(ComposerToolbar, EditCommandsFollowTheEditorAndCopyFollowsCut) {
    // Undo is disabled in all three rows, which keeps bChanged false until the step after the
    // loop. In the second row Copy is enabled but Cut is not, and the copy button must still be
    // off, since it takes its state from Cut.
    const struct {
        int cut, copy, paste, undo, redo;
    } cases[] = {
        {DECMDF_ENABLED, DECMDF_DISABLED, DECMDF_DISABLED, DECMDF_DISABLED, DECMDF_ENABLED},
        {DECMDF_DISABLED, DECMDF_ENABLED, DECMDF_ENABLED, DECMDF_DISABLED, DECMDF_DISABLED},
        {DECMDF_LATCHED, DECMDF_ENABLED, DECMDF_NINCHED, DECMDF_DISABLED, DECMDF_LATCHED},
    };
    for (const auto& c : cases) {
        // Assigning the whole map drops what the row before had set, so each row starts from these
        // five statuses alone.
        editor.statuses = {{DECMD_CUT, c.cut},
                           {DECMD_COPY, c.copy},
                           {DECMD_PASTE, c.paste},
                           {DECMD_UNDO, c.undo},
                           {DECMD_REDO, c.redo}};
        editor.changeDisplay();
        // Only Enabled (3) enables.
        const bool cut = c.cut == DECMDF_ENABLED;
        // Stricter than the formatting buttons: the third row reports Cut and Redo as Latched and
        // Paste as Ninched, and all of them must come out disabled.
        EXPECT_EQ(tlb1("cut").enabled(), cut);
        EXPECT_EQ(tlb1("copy").enabled(), cut);
        EXPECT_EQ(w.mnuEditCut.enabled(), cut);
        EXPECT_EQ(w.mnuEditCopy.enabled(), cut);
        EXPECT_EQ(tlb1("paste").enabled(), c.paste == DECMDF_ENABLED);
        EXPECT_EQ(w.mnuEditPaste.enabled(), c.paste == DECMDF_ENABLED);
        EXPECT_EQ(tlb1("redo").enabled(), c.redo == DECMDF_ENABLED);
        EXPECT_EQ(w.mnuEditRedo.enabled(), c.redo == DECMDF_ENABLED);
        EXPECT_FALSE(tlb1("undo").enabled());
        EXPECT_FALSE(w.bChanged);
    }
    // The first display change that offers Undo marks the message changed.
    editor.statuses[DECMD_UNDO] = DECMDF_ENABLED;
    editor.changeDisplay();
    EXPECT_TRUE(tlb1("undo").enabled());
    EXPECT_TRUE(w.mnuEditUndo.enabled());
    EXPECT_TRUE(w.bChanged);
}

TEST_F(ComposerToolbar, TheBlockFormatBoxIsRebuiltAtEveryDisplayChange) {
    const QStringList names = {"Normal", "Heading 1", "Bulleted List"};
    editor.values[DECMD_GETBLOCKFMTNAMES] = names;
    editor.values[DECMD_GETBLOCKFMT] = "Heading 1";
    editor.changeDisplay();
    // The second display change shows that the list is replaced rather than extended. Appending
    // would leave six entries where the editor named three.
    editor.changeDisplay();
    EXPECT_TRUE(w.Combo1.enabled());
    EXPECT_EQ(w.Combo1.entries(), names);
    EXPECT_EQ(w.Combo1.text(), "Heading 1");
    EXPECT_EQ(w.Combo1.widget()->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
    // The editor goes on reporting "Heading 1" as its value, so the empty text has to come from
    // the status. The box also takes the palette's Button colour as its background to look out of
    // use.
    for (const int status : {DECMDF_DISABLED, DECMDF_SUPPORTED}) {
        editor.statuses[DECMD_GETBLOCKFMT] = status;
        editor.changeDisplay();
        EXPECT_FALSE(w.Combo1.enabled());
        EXPECT_EQ(w.Combo1.text(), "");
        EXPECT_EQ(w.Combo1.widget()->palette().color(QPalette::Base),
                  QApplication::palette().color(QPalette::Button));
    }
    for (const int status : {DECMDF_LATCHED, DECMDF_NINCHED}) {
        editor.statuses[DECMD_GETBLOCKFMT] = status;
        editor.changeDisplay();
        EXPECT_TRUE(w.Combo1.enabled());
    }

    // A format chosen from the list goes to the editor while it can take one.
    editor.executed.clear();
    w.Combo1.setListIndex(2);
    // No display change follows this line, so the window has to ask for the status at the moment
    // of the choice. The second choice then sends nothing, and the one command recorded is the
    // "Bulleted List" of index 2.
    editor.statuses[DECMD_SETBLOCKFMT] = DECMDF_SUPPORTED;
    w.Combo1.setListIndex(0);
    ASSERT_EQ(editor.executed.size(), 1);
    EXPECT_EQ(editor.executed[0].id, DECMD_SETBLOCKFMT);
    EXPECT_EQ(editor.executed[0].option, 2);
    EXPECT_EQ(editor.executed[0].value, QVariant("Bulleted List"));
}

TEST_F(ComposerToolbar, TheFontBoxAndSizeButtonsFollowTheFontNamesStatus) {
    editor.values[DECMD_GETFONTNAME] = "Arial Black";
    // Ninched separates the two results: the selection mixes fonts, so no name is shown, yet the
    // box and the size buttons stay usable. Disabled clears the name and turns all three off.
    const struct {
        int status;
        QString text;
        bool inUse;
    } cases[] = {{DECMDF_ENABLED, "Arial Black", true},
                 {DECMDF_LATCHED, "Arial Black", true},
                 {DECMDF_NINCHED, "", true},
                 {DECMDF_DISABLED, "", false}};
    for (const auto& c : cases) {
        editor.statuses[DECMD_GETFONTNAME] = c.status;
        editor.statuses[DECMD_GETFONTSIZE] = DECMDF_DISABLED; // sizes do not rule the buttons
        editor.changeDisplay();
        EXPECT_EQ(w.FontCombo.text(), c.text) << c.status;
        EXPECT_EQ(w.FontCombo.enabled(), c.inUse);
        EXPECT_EQ(tlb2("tlb2IncreaseFont").enabled(), c.inUse);
        EXPECT_EQ(tlb2("tlb2DecreaseFont").enabled(), c.inUse);
    }
}

TEST_F(ComposerToolbar, TheHiddenSizeBoxShowsTheReportedSize) {
    // An enabled box may still be empty: a missing size and a size of 0 both show no text. Sizes
    // are accepted as numbers or as strings, and a mixed selection hides the reported 4 without
    // disabling the box.
    const struct {
        int status;
        QVariant value;
        QString text;
        bool enabled;
    } cases[] = {{DECMDF_ENABLED, 4, "4", true},         {DECMDF_LATCHED, "5", "5", true},
                 {DECMDF_ENABLED, QVariant(), "", true}, {DECMDF_ENABLED, 0, "", true},
                 {DECMDF_NINCHED, 4, "", true},          {DECMDF_DISABLED, 4, "", false}};
    for (const auto& c : cases) {
        editor.statuses[DECMD_GETFONTSIZE] = c.status;
        editor.values[DECMD_GETFONTSIZE] = c.value;
        editor.changeDisplay();
        EXPECT_EQ(w.FontSizeCombo.text(), c.text)
            << c.status << " " << c.value.toString().toStdString();
        EXPECT_EQ(w.FontSizeCombo.enabled(), c.enabled);
    }
}

TEST_F(ComposerToolbar, SizeButtonsStepOneHtmlSizeWithinOneToSeven) {
    // A missing size counts as 0, so increasing sends 1 and decreasing sends nothing. At the ends,
    // 7 cannot grow and 1 cannot shrink. The string "4" is read as a number and gives 5.
    const struct {
        const char* key;
        QVariant reported;
        QVariant sent; // invalid: nothing sent
    } cases[] = {
        {"tlb2IncreaseFont", 3, 4},   {"tlb2IncreaseFont", 6, 7},
        {"tlb2IncreaseFont", 7, {}},  {"tlb2IncreaseFont", QVariant(), 1},
        {"tlb2DecreaseFont", 3, 2},   {"tlb2DecreaseFont", 2, 1},
        {"tlb2DecreaseFont", 1, {}},  {"tlb2DecreaseFont", QVariant(), {}},
        {"tlb2IncreaseFont", "4", 5},
    };
    for (const auto& c : cases) {
        editor.executed.clear();
        // The click follows without a display change, so the step is worked out from the size the
        // editor reports at that moment, not from one remembered earlier.
        editor.values[DECMD_GETFONTSIZE] = c.reported;
        w.tlb2.click(tlb2(c.key));
        QList<int> sent;
        for (const auto& command : editor.executed) {
            if (command.id == DECMD_SETFONTSIZE) {
                EXPECT_EQ(command.option, 2);
                EXPECT_EQ(command.value, c.sent);
                sent.append(command.id);
            }
        }
        // An invalid expected value means that no size command may be sent. Otherwise exactly one
        // is required, so a click that sent the size twice would fail even with the right value.
        EXPECT_EQ(sent.size(), c.sent.isValid() ? 1 : 0)
            << c.key << " at " << c.reported.toString().toStdString();
    }
}

TEST_F(ComposerToolbar, FormattingButtonsSendTheirCommands) {
    // Stops before index 10, the colour button, which asks for a colour before it sends anything
    // and has its own test.
    for (int i = 0; i < 10; ++i) {
        editor.executed.clear();
        w.tlb2.click(tlb2(kFormatKeys[i]));
        ASSERT_EQ(editor.executed.size(), 1) << kFormatKeys[i];
        EXPECT_EQ(editor.executed[0].id, kFormatCommands[i]);
        EXPECT_EQ(editor.executed[0].option, 2);
    }
}

TEST_F(ComposerToolbar, TheColourButtonSendsTheChosenColourOrNothing) {
    w.tlb2.click(tlb2("tlb2Color")); // cancelled
    EXPECT_TRUE(editor.executed.isEmpty());
    // The colour number keeps red in its lowest byte, while HTML writes red first. So 0x0080FF,
    // with red FF, green 80 and blue 00, has to reach the editor as "#FF8000".
    dialogs.colourAnswers = {0x0080FF};
    w.tlb2.click(tlb2("tlb2Color"));
    ASSERT_EQ(editor.executed.size(), 1);
    EXPECT_EQ(editor.executed[0].id, DECMD_SETFORECOLOR);
    EXPECT_EQ(editor.executed[0].value, QVariant("#FF8000"));
    EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_F(ComposerToolbar, TheFontBoxSendsTheChosenFontOrOpensTheFontPrompt) {
    w.FontCombo.setListIndex(1);
    ASSERT_EQ(editor.executed.size(), 1);
    EXPECT_EQ(editor.executed[0].id, DECMD_SETFONTNAME);
    EXPECT_EQ(editor.executed[0].value, QVariant("Arial"));

    editor.executed.clear();
    // The last line of the list is no font name. It sends DECMD_FONT with option 1, where the
    // formatting buttons send 2 and the edit commands 0.
    w.FontCombo.setListIndex(6);
    ASSERT_EQ(editor.executedIds(), QList<int>({DECMD_FONT}));
    EXPECT_EQ(editor.executed[0].option, 1);
    EXPECT_EQ(w.FontCombo.text(), "More Fonts...");

    // After a display change the same line chosen again is sent again.
    w.FontCombo.setListIndex(1);
    // The display change between the two choices is what makes the second one count as new,
    // although its index is again 1.
    editor.changeDisplay();
    editor.executed.clear();
    w.FontCombo.setListIndex(1);
    EXPECT_EQ(editor.executedIds(), QList<int>({DECMD_SETFONTNAME}));

    editor.executed.clear();
    // As with the block formats, the status is looked up when a font is chosen, so a disabled
    // command stops the choice without a display change in between.
    editor.statuses[DECMD_SETFONTNAME] = DECMDF_DISABLED;
    w.FontCombo.setListIndex(2);
    EXPECT_TRUE(editor.executed.isEmpty());
}

TEST_F(ComposerToolbar, CommandBarButtonsRunTheirHandlers) {
    const struct {
        const char* key;
        QList<int> sent;
    } cases[] = {{"cut", {DECMD_CUT}},   {"copy", {DECMD_COPY}}, {"paste", {DECMD_PASTE}},
                 {"undo", {DECMD_UNDO}}, {"redo", {DECMD_REDO}}, {"Format", {}},
                 {"sendnow", {}},        {"attach", {}}};
    // The row order matters after the loop: sendnow comes before attach, so the message is the
    // first dialog and the file prompt the second. Edit commands carry option 0.
    for (const auto& c : cases) {
        editor.executed.clear();
        w.tlb1.click(tlb1(c.key));
        EXPECT_EQ(editor.executedIds(), c.sent) << c.key;
        for (const auto& command : editor.executed)
            EXPECT_EQ(command.option, 0);
    }
    // Send Now with no account chosen says why it saves nothing; Attach asks for a file.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, "message");
    EXPECT_EQ(dialogs.shown[1].kind, "open");
    EXPECT_TRUE(w.IsHtmlMode());
}

TEST(ComposerToolbarReal, ABoldSelectionPressesTheBoldButton) {
    testing_support::TempFolder folder;
    composer::frmMessage w;
    TextEditHtmlEditor* real =
        testing_support::loadRealEditor(w, folder.write("temp1.htm", "<p><b>bold</b> plain</p>"));
    ASSERT_TRUE(real);
    TextEditHtmlEditor& editor = *real;
    const auto selectAndWait = [&](const QString& word) {
        // The spy's wait counts signals that arrive while it runs the event loop. The helper
        // therefore relies on displayChanged coming after setTextCursor has returned, not from
        // within it.
        QSignalSpy changed(&editor, &HtmlEditor::displayChanged);
        editor.textEdit()->setTextCursor(editor.textEdit()->document()->find(word));
        return changed.wait(testing_support::kBackstopMs);
    };
    ASSERT_TRUE(selectAndWait("bold"));
    EXPECT_EQ(w.tlb2.button("tlb2Bold")->value(), 1);
    EXPECT_TRUE(w.tlb1.button("cut")->enabled());
    // The page names no font, size or block format, so these three are the defaults the editor
    // reports for plain text.
    EXPECT_EQ(w.FontCombo.text(), "Times New Roman");
    EXPECT_EQ(w.FontSizeCombo.text(), "3");
    EXPECT_EQ(w.Combo1.text(), "Normal");
    ASSERT_TRUE(selectAndWait("plain"));
    EXPECT_EQ(w.tlb2.button("tlb2Bold")->value(), 0);
    // Moving the selection twice must not mark the message changed; an edit has to do that.
    EXPECT_FALSE(w.bChanged);

    // Bold from the bar: the button shows it at the next display change, and the edit marks
    // the message changed.
    w.tlb2.click(*w.tlb2.button("tlb2Bold"));
    // The spy is created after the click, which works because the editor announces the change
    // later, from the event loop.
    QSignalSpy changed(&editor, &HtmlEditor::displayChanged);
    ASSERT_TRUE(changed.wait(testing_support::kBackstopMs));
    EXPECT_EQ(w.tlb2.button("tlb2Bold")->value(), 1);
    EXPECT_TRUE(w.bChanged);
}
