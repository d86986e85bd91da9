// The attachment screening dialog: what it reads and writes, byte for byte, the type entry, the
// enabled states of the three modes, a write that fails and a second opening.
#include "options/FileTypeEntry.h"
#include "options/frmAttachments.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

using namespace platform::controls;
using namespace testing_support;
using options::frmAttachments;

namespace {

class ScreeningDialog : public OptionsDialogFixture {
protected:
    // Calling this twice on the same dialog stands for a second opening.
    void open() {
        dialog.Initalise();
        dialog.show();
    }
    // Items count from 1 to count() inclusive, and sub-item 1 holds the mailbox name.
    QStringList rowNames() const {
        QStringList names;
        for (int i = 1; i <= dialog.lAccounts.count(); ++i)
            names.append(dialog.lAccounts.item(i)->subItem(1));
        return names;
    }
    // Same row order as rowNames(), so the two lists can be read side by side.
    QList<bool> ticks() const {
        QList<bool> on;
        for (int i = 1; i <= dialog.lAccounts.count(); ++i)
            on.append(dialog.lAccounts.item(i)->checked());
        return on;
    }
    void tick(int row, bool on) { dialog.lAccounts.item(row)->setChecked(on); }
    // The answer is set before the click, since the prompt reads it during the click. Command5
    // works only in mode 1, so a test has to choose that first.
    void addBlocked(const QString& answer) {
        dialogs.textAnswers = {answer};
        dialog.Command5.click();
    }

    // A member of the derived fixture, so it is built after the base's main window and fake
    // services and destroyed before them.
    frmAttachments dialog{main};
};

// One "name,index,value" line for each option button, ended by CRLF: mode 1 and the second
// screening order are chosen. It serves as expected output in one test and as input in another.
const QByteArray kAllExceptAfter = "Ptypes,0,False\r\nPtypes,1,True\r\nPtypes,2,False\r\n"
                                   "PscreenFirst,0,False\r\nPscreenFirst,1,True\r\n";

} // namespace

TEST(ScreeningDialogTypeEntry, AnswersGiveTheEntryOrNothing) {
    // Leading stars and dots are stripped and "*." is put in front: "**..exe" leaves "exe" and
    // gives "*.exe". Inner dots, spaces and case are kept, as in "tar.gz" and " exe". When nothing
    // remains, as with "*.*", there is no entry.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"exe", "*.exe"},       {".exe", "*.exe"},     {"*.exe", "*.exe"},   {"**..exe", "*.exe"},
        {"tar.gz", "*.tar.gz"}, {" exe", "*. exe"},    {"EXE", "*.EXE"},     {"*", std::nullopt},
        {".", std::nullopt},    {"*.*", std::nullopt}, {"*.", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [answer, entry] : cases)
        EXPECT_EQ(options::FileTypeEntry(answer), entry) << answer.toStdString();
}

TEST_F(ScreeningDialog, ApplyWritesTheFourFilesByteForByteAndStaysOpen) {
    open();
    dialog.Ptypes[1].setValue(true);
    // The answers are used up in order: "exe" and "com" by the two Command5 clicks, "zip" by
    // Command8.
    dialogs.textAnswers = {"exe", "com", "zip"};
    dialog.Command5.click();
    dialog.Command5.click();
    // Command8 is enabled only in mode 2, so the mode is switched for the permitted entry and
    // switched back before saving.
    dialog.Ptypes[2].setValue(true);
    dialog.Command8.click();
    dialog.Ptypes[1].setValue(true);
    dialog.PscreenFirst[1].setValue(true);
    tick(1, true);
    tick(3, true);
    // Apply saves both lists whatever the mode, so "*.zip" is written although mode 1 is chosen.
    dialog.Command4.click();
    EXPECT_EQ(readProfileFile("aDefault.prf"), kAllExceptAfter);
    EXPECT_EQ(readProfileFile("aiDefault.prf"), "*.exe\r\n*.com\r\n");
    EXPECT_EQ(readProfileFile("aoDefault.prf"), "*.zip\r\n");
    EXPECT_EQ(readProfileFile("atDefault.prf"), "ann@x.org\r\nbob@x.org\r\n");
    EXPECT_TRUE(dialog.isVisible());
    // The prompts and titles of the two lists.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[0].text, "Please enter the file type (extension) you wish to block");
    EXPECT_EQ(dialogs.shown[0].title, "New Folder");
    EXPECT_EQ(dialogs.shown[2].text,
              "Please enter the file type (extension) you wish to allow through");
    EXPECT_EQ(dialogs.shown[2].title, "New File type");
}

TEST_F(ScreeningDialog, AllTypesStillSavesListsTicksAndLogicAndAnEmptyPermittedListIsEmpty) {
    writeProfileFile("aDefault.prf", kAllExceptAfter);
    // The blank line in the middle is skipped on reading, and since the file is rewritten from the
    // list it is gone after OK.
    writeProfileFile("aiDefault.prf", "*.exe\r\n\r\n*.tar.gz\r\n");
    writeProfileFile("atDefault.prf", "Ann@x.org\r\ngone@x.org\r\n");
    open();
    EXPECT_EQ(rowNames(), QStringList({"ann@x.org", "Ann@x.org", "bob@x.org"}));
    EXPECT_EQ(ticks(), QList<bool>({false, true, false})); // case counts
    EXPECT_EQ(dialog.List1.entries(), QStringList({"*.exe", "*.tar.gz"}));
    EXPECT_TRUE(dialog.PscreenFirst[1].value());
    dialog.Ptypes[0].setValue(true);
    dialog.Command1.click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(readProfileFile("aDefault.prf"),
              "Ptypes,0,True\r\nPtypes,1,False\r\nPtypes,2,False\r\n"
              "PscreenFirst,0,False\r\nPscreenFirst,1,True\r\n");
    EXPECT_EQ(readProfileFile("aiDefault.prf"), "*.exe\r\n*.tar.gz\r\n");
    EXPECT_EQ(readProfileFile("atDefault.prf"), "Ann@x.org\r\n"); // the lost mailbox is dropped
    // Existence and content are checked apart: an empty permitted list must give a file of zero
    // bytes, not a missing one.
    EXPECT_TRUE(QFileInfo::exists(profileFile("aoDefault.prf")));
    EXPECT_EQ(readProfileFile("aoDefault.prf"), "");
}

TEST_F(ScreeningDialog, TheModesEnableTheirParts) {
    // One blocked entry is enough for its Delete to be enabled in mode 1, even with nothing
    // selected.
    writeProfileFile("aiDefault.prf", "*.exe\r\n");
    open();
    struct Expect {
        int mode;
        bool list1, add1, del1, list2, add2, del2, advanced, screening;
    };
    // List2 is empty, so its Delete stays disabled in its own mode.
    const Expect table[] = {{0, false, false, false, false, false, false, false, false},
                            {1, true, true, true, false, false, false, true, true},
                            {2, false, false, false, true, true, false, true, true}};
    // All modes run on one dialog, so each step also checks that the parts of the previous mode
    // are switched off again.
    for (const Expect& e : table) {
        SCOPED_TRACE(e.mode);
        dialog.Ptypes[e.mode].setValue(true);
        EXPECT_EQ(dialog.List1.enabled(), e.list1);
        EXPECT_EQ(dialog.Command5.enabled(), e.add1);
        EXPECT_EQ(dialog.Command6.enabled(), e.del1);
        EXPECT_EQ(dialog.List2.enabled(), e.list2);
        EXPECT_EQ(dialog.Command8.enabled(), e.add2);
        EXPECT_EQ(dialog.Command7.enabled(), e.del2);
        EXPECT_EQ(dialog.Command11.enabled(), e.advanced);
        // These parts belong to both screening modes and are off only in mode 0. The explicit list
        // of base pointers is needed because the controls have different types.
        for (Control* c :
             std::initializer_list<Control*>{&dialog.Frame1, &dialog.FScreen, &dialog.lAccounts,
                                             &dialog.PscreenFirst[0], &dialog.PscreenFirst[1]})
            EXPECT_EQ(c->enabled(), e.screening) << c->name().toStdString();
    }
}

TEST_F(ScreeningDialog, AddingKeepsCaseAndRefusesAnExactDuplicate) {
    open();
    dialog.Ptypes[1].setValue(true);
    addBlocked("exe");
    // It differs from "*.exe" only in case, so it is a new entry, and as the latest one it is
    // selected at index 1.
    addBlocked("*.EXE");
    EXPECT_EQ(dialog.List1.entries(), QStringList({"*.exe", "*.EXE"}));
    EXPECT_EQ(dialog.List1.listIndex(), 1);
    EXPECT_TRUE(dialog.Command6.enabled());
    // "..exe" is reduced to "*.exe" before the comparison and is refused with a message. The two
    // answers after it give no entry at all and pass silently, so exactly one message is expected.
    addBlocked("..exe");
    addBlocked("*.");
    addBlocked("");
    EXPECT_EQ(dialog.List1.entries(), QStringList({"*.exe", "*.EXE"}));
    EXPECT_EQ(dialogs.messages(), QStringList{"*.exe is already on your list of file types!"});
    // `shown` also records the prompts for text, so only the boxes of kind "message" are checked
    // for their icon.
    for (const FakeDialogs::Shown& box : dialogs.shown)
        if (box.kind == "message") {
            EXPECT_EQ(platform::msgBoxIcon(box.style), platform::vbExclamation);
        }
}

TEST_F(ScreeningDialog, DeleteSelectsTheFollowingEntryOrTheNewLast) {
    writeProfileFile("aiDefault.prf", "*.a\r\n*.b\r\n*.c\r\n");
    open();
    dialog.Ptypes[1].setValue(true);
    dialog.Command6.click(); // nothing selected: nothing happens
    EXPECT_EQ(dialog.List1.listCount(), 3);
    // Index 1 is "*.b". Once it is deleted "*.c" moves up to that index and becomes the selection.
    dialog.List1.setListIndex(1);
    dialog.Command6.click();
    EXPECT_EQ(dialog.List1.entries(), QStringList({"*.a", "*.c"}));
    EXPECT_EQ(dialog.List1.text(), "*.c");
    // "*.c" is now the last entry with none following, so the selection falls back to "*.a".
    dialog.Command6.click();
    EXPECT_EQ(dialog.List1.text(), "*.a");
    dialog.Command6.click();
    EXPECT_EQ(dialog.List1.listCount(), 0);
    EXPECT_FALSE(dialog.Command6.enabled());
}

TEST_F(ScreeningDialog, AFailedWriteIsReportedAndTheDialogStaysOpen) {
    open();
    FaultyFileSystem fs;
    // Installed only after open(), so it affects the saving alone, and declared after `fs` so that
    // it is removed first.
    platform::ScopedService<platform::FileSystem> useFs(fs);
    fs.failOn(FsOp::Rename, "aoDefault.prf");
    // OK would normally close the dialog, so its staying visible shows that the failed write
    // stopped it.
    dialog.Command1.click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(profileFile("aoDefault.prf")));
    EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbCritical);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ScreeningDialog, ASecondOpeningListsEveryRowOnceAndStartsFromTheFiles) {
    writeProfileFile("aiDefault.prf", "*.exe\r\n");
    open();
    dialog.Ptypes[2].setValue(true); // unsaved
    // The rows are filled in again without closing in between, so the old ones have to be cleared:
    // three are expected, not six. No aDefault.prf exists, so the mode returns to 0 and Command11
    // is disabled with it.
    open();
    EXPECT_EQ(rowNames(), QStringList({"ann@x.org", "Ann@x.org", "bob@x.org"}));
    EXPECT_EQ(dialog.List1.entries(), QStringList{"*.exe"});
    EXPECT_TRUE(dialog.Ptypes[0].value());
    EXPECT_FALSE(dialog.Command11.enabled());
}

TEST_F(ScreeningDialog, F1OnOkSavesAndClosesElsewhereItOpensHelp) {
    program.write("help/format_attachments_options.htm", "<html></html>");
    open();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // On Apply, F1 opens the help page and leaves the dialog alone.
    QApplication::sendEvent(dialog.Command4.widget(), &f1);
    EXPECT_EQ(help.opened.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    // On OK the same key saves and closes, and the help count staying at 1 shows that no second
    // page was opened.
    QApplication::sendEvent(dialog.Command1.widget(), &f1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(QFileInfo::exists(profileFile("aDefault.prf")));
    EXPECT_EQ(help.opened.size(), 1);
}
