/*
 * Checks that the composer's Edit menu passes its commands to the editor, and that a right click
 * in the editor pops the menu up with item states that follow the editor's. Most tests run on the
 * fixture's editor double: they set its statuses, fire its events and read back the commands it
 * recorded. The last test lets the window use its own editor and starts from a real Qt event.
 */
#include "platform/editor/TextEditHtmlEditor.h"
#include "tests/composer/ComposerFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTextEdit>

using testing_support::ComposerFixture;
using namespace platform;

namespace {

using ComposerEditMenu = ComposerFixture;

} // namespace

TEST_F(ComposerEditMenu, EachItemSendsItsCommandToTheEditor) {
    const std::pair<platform::controls::MenuItem*, int> items[] = {
        {&w.mnuEditCut, DECMD_CUT},       {&w.mnuEditCopy, DECMD_COPY},
        {&w.mnuEditPaste, DECMD_PASTE},   {&w.mnuEditSelectAll, DECMD_SELECTALL},
        {&w.mnuEditFind, DECMD_FINDTEXT}, {&w.mnuEditUndo, DECMD_UNDO},
        {&w.mnuEditRedo, DECMD_REDO},
    };
    for (const auto& [item, command] : items) {
        // Emptied for each item, so the comparison also fails when a click sends its command
        // twice.
        editor.executed.clear();
        item->click();
        ASSERT_EQ(editor.executedIds(), QList<int>({command})) << item->name().toStdString();
        EXPECT_EQ(editor.executed[0].option, 0);
    }
    // Also while a header box has the focus.
    w.show();
    // Select All could also apply to a text box; the command must still reach the editor.
    w.txtSubject.setFocus();
    editor.executed.clear();
    w.mnuEditSelectAll.click();
    EXPECT_EQ(editor.executedIds(), QList<int>({DECMD_SELECTALL}));
}

TEST_F(ComposerEditMenu, ARightClickInTheEditorPopsUpTheEditMenuWithTheCurrentStates) {
    // Only Cut and Undo get a status, yet Copy is expected to be off along with Cut, and Paste to
    // stay on.
    editor.statuses = {{DECMD_CUT, DECMDF_DISABLED}, {DECMD_UNDO, DECMDF_ENABLED}};
    editor.changeDisplay();
    editor.rightClick(QPoint(40, 50));
    EXPECT_EQ(popups.shown, QStringList({"mnuEdit"}));
    EXPECT_FALSE(w.mnuEditCut.enabled());
    EXPECT_FALSE(w.mnuEditCopy.enabled());
    EXPECT_TRUE(w.mnuEditPaste.enabled());
    EXPECT_TRUE(w.mnuEditUndo.enabled());
}

TEST_F(ComposerEditMenu, UntilTheFirstDisplayChangeEverythingStandsAsDesigned) {
    for (const auto* item :
         {&w.mnuEditCut, &w.mnuEditCopy, &w.mnuEditPaste, &w.mnuEditUndo, &w.mnuEditRedo})
        EXPECT_TRUE(item->enabled());
    for (const char* key : {"cut", "copy", "paste", "undo", "redo"})
        EXPECT_TRUE(tlb1(key).enabled());
    EXPECT_EQ(tlb2("tlb2Bold").value(), 0);
    EXPECT_TRUE(w.Combo1.enabled());
}

TEST_F(ComposerEditMenu, TheFocusGoesToAnEmptyToBoxWhenTheDocumentIsLoaded) {
    w.show();
    w.txtSubject.setFocus();
    w.txtTo.setText("ann@example.com");
    // With a filled To box the focus stays where it was; the second complete() finds the box empty
    // and moves it there.
    editor.complete();
    EXPECT_EQ(w.focusWidget(), w.txtSubject.widget());
    w.txtTo.setText("");
    editor.complete();
    EXPECT_EQ(w.focusWidget(), w.txtTo.widget());
}

TEST(ComposerEditMenuReal, ARightClickInTheRealEditorPopsUpTheEditMenu) {
    testing_support::FakeMenuPopup popups;
    // Declared before the window, so the fake pop-up service is in place until after the window is
    // destroyed.
    ScopedService<platform::controls::MenuPopup> scoped(popups);
    testing_support::TempFolder folder;
    composer::frmMessage w;
    TextEditHtmlEditor* editor =
        testing_support::loadRealEditor(w, folder.write("temp1.htm", "<p>nothing selected</p>"));
    ASSERT_TRUE(editor);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(300, 200));
    // sendEvent() delivers before it returns, so the menu can be checked at once. The event goes
    // to the viewport, the widget that receives a text edit's mouse input.
    QApplication::sendEvent(editor->textEdit()->viewport(), &click);
    EXPECT_EQ(popups.shown, QStringList({"mnuEdit"}));
    EXPECT_FALSE(w.mnuEditCut.enabled());
    EXPECT_FALSE(w.mnuEditUndo.enabled());
    EXPECT_TRUE(w.mnuEditSelectAll.enabled());
}
