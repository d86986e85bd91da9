// The mailbox and filter lists on a real main window with a real profile folder: their context
// menus, moves and deletions.
#include "core/ProfileFiles.h"
#include "core/ProfileLists.h"
#include "engine/RunGuard.h"
#include "platform/Service.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

using namespace platform::controls;
using testing_support::FakeDialogs;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::MainWindowFixture;

namespace {

// Calls the menu, move and delete handlers of the mailbox and filter lists directly on the window,
// then compares the rows on screen, the files under profiles/Default and the recorded dialogs. The
// fixture writes the list files first and load() then fills the window from them, so a test that
// rewrites a list file has to load again. Some tests put a failing file system under the handlers
// to show that a change that cannot be saved leaves rows and files as they were. The mailbox
// deletion tests add folders, option files and two index files to see what goes along with a
// mailbox.
const QByteArray kMailboxes = "on,alpha@x\r\n,beta@x\r\non,gamma@x\r\n";
// Same pattern as the mailboxes: ticked, unticked, ticked. Row 1 has no upper neighbour, row 3 no
// lower one, and row 2 has both and is the unticked one.
const QByteArray kFilters = "on,F1,,\r\n,F2,,\r\non,F3,,\r\n";

class ListCommands : public MainWindowFixture {
protected:
    ListCommands() {
        write("Default.prl", kMailboxes);
        write("DefaultFilters.csv", kFilters);
        load();
    }

    // Fills both lists from the files as they stand now. The caption comes first because it names
    // the profile whose folder Initalise2 reads. Ticks changed on screen but not saved are lost by
    // a second call.
    void load() {
        w.lProfile.setCaption(QStringLiteral("Default"));
        w.Initalise2();
    }
    QString write(const QString& file, const QByteArray& bytes) const {
        return program.write("profiles/Default/" + file, bytes);
    }
    QByteArray read(const QString& file) const { return program.read("profiles/Default/" + file); }
    QString path(const QString& file) const { return program.file("profiles/Default/" + file); }

    QStringList mailboxNames() const { return names(w.Mailboxes); }
    QStringList filterNames() const { return names(w.lFilters); }
    // Rows count from 1, and the name is sub item 1. Ticks are not part of the result, so tests
    // that care about them ask checked() as well.
    static QStringList names(const ListView& list) {
        QStringList names;
        for (int i = 1; i <= list.count(); ++i)
            names.append(list.item(i)->subItem(1));
        return names;
    }
    static void select(ListView& list, int row) { list.setSelectedItem(list.item(row)); }

    // A right click at `x` twips: the press, then the release.
    static void rightClick(ListView& list, double x) {
        emit list.mouseDown(2, 0, x, 100);
        emit list.mouseUp(2, 0, x, 100);
    }
    // Reads the file back through the program's own reader rather than from the list, so a move
    // that changed just the screen would show up as a difference from filterNames().
    QStringList storedFilters() const {
        QStringList names;
        for (const core::FilterRecord& r : core::ReadProfileFilters(path("DefaultFilters.csv"), {}))
            names.append(r.name);
        return names;
    }
    QList<core::MailboxRecord> storedMailboxes() const {
        return core::ReadMailboxList(path("Default.prl"));
    }
};

struct MenuCase {
    int rows;
    int selected;
    bool ticked;
    bool up, down;
};

// Visible items of a context menu after a right click, as a short string.
QString shown(const MenuItem& suspend, const MenuItem& release, const MenuItem& up,
              const MenuItem& down, const MenuItem& lower) {
    return QStringLiteral("%1%2%3%4%5")
        .arg(suspend.visible() ? "S" : "-", release.visible() ? "R" : "-", up.visible() ? "U" : "-",
             down.visible() ? "D" : "-", lower.visible() ? "|" : "-");
}

using MailboxListMenu = ListCommands;
using FilterListMenu = ListCommands;
using MoveFilter = ListCommands;
using MoveMailbox = ListCommands;
using DeleteFilter = ListCommands;

TEST_F(MailboxListMenu, OpensRightOfTheCheckBoxColumnOnlyAndOnDoubleClick) {
    select(w.Mailboxes, 2);
    // The left edge of column 2 is the border: 10 twips before it still lies on the check box
    // column and opens nothing, 10 twips after it opens the menu.
    rightClick(w.Mailboxes, w.Mailboxes.columnLeft(2) - 10);
    EXPECT_TRUE(menus.shown.isEmpty());
    rightClick(w.Mailboxes, w.Mailboxes.columnLeft(2) + 10);
    EXPECT_EQ(menus.shown, QStringList{"mnuAccounts"});
    // The double click uses the position of the press that began it.
    emit w.Mailboxes.mouseDown(1, 0, w.Mailboxes.columnLeft(2) + 10, 100);
    emit w.Mailboxes.dblClick();
    EXPECT_EQ(menus.shown, (QStringList{"mnuAccounts", "mnuAccounts"}));
    // A press at 5 lies in the check box column, so the double click that follows adds no third
    // menu.
    emit w.Mailboxes.mouseDown(1, 0, 5, 100);
    emit w.Mailboxes.dblClick();
    EXPECT_EQ(menus.shown.size(), 2);
}

TEST_F(MailboxListMenu, ItemsFollowTheSelectedRow) {
    const double x = w.Mailboxes.columnLeft(2) + 10;
    const struct {
        int row;
        // The tick decides between suspend and release, the neighbours decide the moves. Row 1 is
        // ticked with nothing above it, giving "S--D|"; row 2 is unticked with neighbours on both
        // sides, giving "-RUD|"; row 3 is ticked and last, giving "S-U-|".
        const char* expected;
    } cases[] = {{1, "S--D|"}, {2, "-RUD|"}, {3, "S-U-|"}};
    for (const auto& c : cases) {
        select(w.Mailboxes, c.row);
        rightClick(w.Mailboxes, x);
        EXPECT_EQ(shown(w.mnuAccountsSuspend, w.mnuAccountsRelease, w.mnuAccountsMoveUp,
                        w.mnuAccountsMoveDown, w.s15),
                  QString::fromLatin1(c.expected))
            << "row " << c.row;
    }
    // The separator s14 is still shown after the last of the three right clicks, unlike the moves,
    // which change with the row.
    EXPECT_TRUE(w.s14.visible());
}

TEST_F(FilterListMenu, SingleRowHidesBothMovesAndItsOwnLowerSeparator) {
    // One unticked filter: it can be released, but there is no row above or below to move past.
    write("DefaultFilters.csv", ",Only,,\r\n");
    load();
    // The mailbox menu shows its separator; the filter menu's follows its own items.
    select(w.Mailboxes, 2);
    rightClick(w.Mailboxes, w.Mailboxes.columnLeft(2) + 10);
    select(w.lFilters, 1);
    rightClick(w.lFilters, w.lFilters.columnLeft(2) + 10);
    EXPECT_EQ(menus.shown, (QStringList{"mnuAccounts", "mnuFilters"}));
    EXPECT_EQ(shown(w.mnuFiltersSuspend, w.mnuFiltersRelease, w.mnuFiltersMoveUp,
                    w.mnuFiltersMoveDown, w.s25),
              "-R---");
    // The mailbox menu was opened on row 2, which has both moves, so its separator has to stay
    // visible even though the filter menu has just hidden s25.
    EXPECT_TRUE(w.s15.visible());
    EXPECT_TRUE(w.s27.visible());
    rightClick(w.lFilters, w.lFilters.columnLeft(2) - 10);
    EXPECT_EQ(menus.shown.size(), 2);
}

TEST_F(MoveMailbox, KeepsUnsavedTicksAndMovesTheChosenRow) {
    select(w.Mailboxes, 2);
    // Both tick changes are made on screen before the move. A move that reread the file would
    // bring back on, off, on and lose them.
    w.mnuAccountsRelease_Click(); // beta ticked, not yet saved
    select(w.Mailboxes, 1);
    w.mnuAccountsSuspend_Click(); // alpha unticked
    select(w.Mailboxes, 2);
    w.mnuAccountsMoveUp_Click();
    // Beta moves from row 2 to row 1 and takes its new tick along; alpha slides down to row 2
    // without one. The file must end up with the same order and ticks.
    EXPECT_EQ(mailboxNames(), (QStringList{"beta@x", "alpha@x", "gamma@x"}));
    EXPECT_TRUE(w.Mailboxes.item(1)->checked());
    EXPECT_FALSE(w.Mailboxes.item(2)->checked());
    EXPECT_EQ(storedMailboxes(), (QList<core::MailboxRecord>{
                                     {true, "beta@x"}, {false, "alpha@x"}, {true, "gamma@x"}}));
    // The collect menu is rebuilt in the new order too, so its first entry is now beta.
    EXPECT_EQ(w.mnuFileCollect[0].caption(), "beta@x");
}

TEST_F(MoveMailbox, WithoutSelectionOrNeighbourOrWhenTheListCannotBeSavedChangesNothing) {
    w.Mailboxes.setSelectedItem(nullptr);
    // The argument is the direction: 1 moves down, -1 moves up. Here no row is selected; the next
    // call has row 3 selected, which has nothing below it. Neither may touch the file.
    w.MoveMailbox(1);
    select(w.Mailboxes, 3);
    w.MoveMailbox(1);
    EXPECT_EQ(read("Default.prl"), kMailboxes);

    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> installed{fs};
    // Renaming and writing both fail for this name, so the list can reach the disk neither by a
    // rename onto the old file nor by a direct write.
    fs.failOn(FsOp::Rename, "Default.prl");
    fs.failOn(FsOp::Write, "Default.prl");
    select(w.Mailboxes, 2);
    // Ticks beta before the failing move. After the failure the rows are in their old order and
    // this unsaved tick is still there, so the user loses nothing but the move.
    w.Mailboxes.item(2)->setChecked(true);
    w.MoveMailbox(-1);
    EXPECT_EQ(read("Default.prl"), kMailboxes);
    EXPECT_EQ(mailboxNames(), (QStringList{"alpha@x", "beta@x", "gamma@x"}));
    EXPECT_TRUE(w.Mailboxes.item(2)->checked());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("could not be saved"));
}

TEST_F(MoveFilter, DeletedFilterStaysGoneAndTheChosenOfTwoNamesakesMoves) {
    write("DefaultFilters.csv", "on,Same,,\r\n,Same,,\r\non,Other,,\r\n");
    load();
    select(w.lFilters, 3);
    dialogs.messageAnswers = {platform::vbYes};
    // Deletes "Other". The move that follows writes the list again, and must not bring the deleted
    // filter back from an older copy.
    w.Command14_Click();
    ASSERT_EQ(filterNames(), (QStringList{"Same", "Same"}));
    // "Move Up" on the second namesake, the unticked one.
    select(w.lFilters, 2);
    // The names are equal before and after, so the ticks alone tell the two apart: ticked,
    // unticked has to become unticked, ticked. Looking the row up by name would find the first
    // namesake instead of the chosen one.
    w.mnuFiltersMoveUp_Click();
    EXPECT_EQ(filterNames(), (QStringList{"Same", "Same"}));
    EXPECT_FALSE(w.lFilters.item(1)->checked());
    EXPECT_TRUE(w.lFilters.item(2)->checked());
    EXPECT_EQ(storedFilters(), (QStringList{"Same", "Same"}));
}

TEST_F(MoveFilter, KeepsTicksAndNamesHoldingCommas) {
    core::FilterRecord comma;
    comma.active = true;
    comma.name = QStringLiteral("a,b");
    core::FilterRecord second;
    second.name = QStringLiteral("F2");
    // Stored through the program's writer and not as raw bytes, because the comma inside the name
    // "a,b" would otherwise read as a field separator.
    ASSERT_TRUE(core::WriteProfileFilters(path("DefaultFilters.csv"), {comma, second}));
    load();
    ASSERT_EQ(filterNames().value(0), "a,b");
    select(w.lFilters, 2);
    // Ticks F2 on screen before "a,b" is moved down past it. F2 is then row 1 and must still be
    // ticked.
    w.mnuFiltersRelease_Click();
    select(w.lFilters, 1);
    w.mnuFiltersMoveDown_Click();
    EXPECT_EQ(filterNames(), (QStringList{"F2", "a,b"}));
    EXPECT_TRUE(w.lFilters.item(1)->checked());
    EXPECT_EQ(storedFilters(), (QStringList{"F2", "a,b"}));
}

TEST_F(DeleteFilter, ThirdOfFiveSelectsTheFirstAndRuleFileGoesUnlessShared) {
    // F1 appears twice, as rows 1 and 5, so both rows depend on the one file F1Filter.csv, while
    // F3Filter.csv belongs to row 3 alone.
    write("DefaultFilters.csv", "on,F1,,\r\n,F2,,\r\non,F3,,\r\n,F4,,\r\non,F1,,\r\n");
    load();
    for (const char* f : {"F1Filter.csv", "F3Filter.csv"})
        write(f, "True,For all messages,on\r\n");
    // One answer for each of the two deletions below.
    dialogs.messageAnswers = {platform::vbYes, platform::vbYes};
    select(w.lFilters, 3);
    w.Command14_Click();
    EXPECT_EQ(dialogs.shown.value(0).text, "Are you sure you want to delete the Filter: F3?");
    EXPECT_EQ(filterNames(), (QStringList{"F1", "F2", "F4", "F1"}));
    // After row 3 is deleted the selection goes to the first row, not to the row that moved into
    // place 3.
    EXPECT_EQ(w.lFilters.selectedItem(), w.lFilters.item(1));
    EXPECT_FALSE(QFile::exists(path("F3Filter.csv")));
    EXPECT_EQ(storedFilters(), (QStringList{"F1", "F2", "F4", "F1"}));
    // The last F1 goes; the first still needs the rule file.
    select(w.lFilters, 4);
    w.Command14_Click();
    EXPECT_TRUE(QFile::exists(path("F1Filter.csv")));
}

TEST_F(DeleteFilter, NoAnswerNoSelectionAndFailedSaveChangeNothing) {
    write("F2Filter.csv", "x");
    select(w.lFilters, 2);
    // A single "No" for the first click. The second click has no row selected, so it ends without
    // changing the list.
    dialogs.messageAnswers = {platform::vbNo};
    w.Command14_Click();
    w.lFilters.setSelectedItem(nullptr);
    w.Command14_Click();
    EXPECT_EQ(filterNames().size(), 3);

    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> installed{fs};
    fs.failOn(FsOp::Rename, "DefaultFilters.csv");
    fs.failOn(FsOp::Write, "DefaultFilters.csv");
    select(w.lFilters, 2);
    dialogs.messageAnswers = {platform::vbYes};
    // Confirmed this time, but the list cannot be saved. The row stays, the file keeps its bytes,
    // and the filter's rule file must still exist, since the stored list goes on naming that
    // filter.
    w.Command14_Click();
    EXPECT_EQ(filterNames().size(), 3);
    EXPECT_EQ(read("DefaultFilters.csv"), kFilters);
    EXPECT_TRUE(QFile::exists(path("F2Filter.csv")));
    EXPECT_TRUE(dialogs.shown.last().text.contains("could not be saved"));
}

// Builds one index line ending in CRLF. Nothing is escaped, so an id or account with a comma in it
// would shift the fields. The other eleven fields are plain filler.
QByteArray record(const QString& id, const QString& account) {
    // 13 fields; the last is the Account.
    QStringList fields(13, QStringLiteral("x"));
    fields[0] = id;
    fields[12] = account;
    return (fields.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

// Two mailboxes whose names differ in the case of one letter, each with a folder, a page and three
// option files, plus records of both in the two index files. Deleting one must leave the whole set
// of the other. The setup needs a file system that tells case apart, as otherwise both sets would
// land in the same places.
class DeleteMailbox : public ListCommands {
protected:
    DeleteMailbox() {
        write("Default.prl", "on,Bob@x\r\non,bob@x\r\n");
        load();
        for (const QString& m : {QStringLiteral("Bob@x"), QStringLiteral("bob@x")}) {
            write(m + "/comms.mhd", "server");
            write(m + "/" + m + "1.htm", "page");
            write(m + "ADV.prf", "options");
            write(m + "ADV2.csv", "schedule");
            write(m + "ADV.csv", "old");
        }
        write("Default.mhd", inbox);
        write("Default.mhe", record("o1", "bob@x") + record("o2", "Bob@x"));
    }
    // Every file of the profile with its bytes.
    QMap<QString, QByteArray> snapshot() const {
        // Maps path to content, so comparing two snapshots reveals a file that was added, removed
        // or changed. The map sorts by path, which makes the order in which the folder is walked
        // irrelevant.
        QMap<QString, QByteArray> files;
        QDirIterator it(path({}), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(file, testing_support::readBytes(file));
        }
        return files;
    }
    // Initialised before the constructor body runs, although it stands below it, so the body can
    // write it to Default.mhd. The middle line has two fields instead of 13 and checks what a
    // rewrite does with a line that is too short.
    const QByteArray inbox = record("i1", "Bob@x") + "short,line\r\n" + record("i2", "bob@x");
};

TEST_F(DeleteMailbox, NameDifferingOnlyInCaseKeepsTheOther) {
    select(w.Mailboxes, 1);
    dialogs.messageAnswers = {platform::vbYes};
    w.Command6_Click();
    EXPECT_EQ(dialogs.shown.value(0).text, "Are you sure you want to delete mailbox: 'Bob@x'?");
    EXPECT_EQ(mailboxNames(), QStringList{"bob@x"});
    EXPECT_EQ(storedMailboxes(), (QList<core::MailboxRecord>{{true, "bob@x"}}));
    // The record of Bob@x is gone, and so is the two-field line, which the rewrite does not carry
    // over. The record of bob@x comes through byte for byte.
    EXPECT_EQ(read("Default.mhd"), record("i2", "bob@x"));
    EXPECT_EQ(read("Default.mhe"), record("o1", "bob@x"));
    // The deleted mailbox loses its folder with everything in it and the three option files that
    // lie beside the folder.
    EXPECT_FALSE(QDir(path("Bob@x")).exists());
    for (const char* gone : {"Bob@xADV.prf", "Bob@xADV2.csv", "Bob@xADV.csv"})
        EXPECT_FALSE(QFile::exists(path(gone))) << gone;
    for (const char* kept :
         {"bob@x/comms.mhd", "bob@x/bob@x1.htm", "bob@xADV.prf", "bob@xADV2.csv", "bob@xADV.csv"})
        EXPECT_TRUE(QFile::exists(path(kept))) << kept;
    EXPECT_EQ(w.mnuFileCollect[0].caption(), "bob@x");
}

TEST_F(DeleteMailbox, RefusedWhileARunHoldsTheGuard) {
    const auto before = snapshot();
    // The claim is kept in a variable so that the guard stays held while the delete command runs,
    // as it is during a pickup.
    engine::RunGuard::Claim run = w.engineState.runGuard.tryClaim(engine::RunKind::Pickup, w);
    ASSERT_TRUE(run);
    select(w.Mailboxes, 1);
    // If the question were asked after all, this answer would let the deletion go ahead, and the
    // snapshot would show it.
    dialogs.messageAnswers = {platform::vbYes};
    w.Command6_Click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(mailboxNames().size(), 2);
    // The refusal appears in the status panel and comes before the confirmation question, so no
    // dialog is recorded at all.
    EXPECT_EQ(w.StatusPanel.text(), engine::RunGuard::refusalText(engine::RunKind::Pickup));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(DeleteMailbox, FailedIndexRenameKeepsTheFolderAndFilesAndSaysSo) {
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> installed{fs};
    // Just the rename of one of the two index files fails; the rest of the file system works
    // normally.
    fs.failOn(FsOp::Rename, "Default.mhe");
    select(w.Mailboxes, 1);
    dialogs.messageAnswers = {platform::vbYes};
    w.Command6_Click();
    // As long as an index may still hold records of the mailbox, the pages and options they belong
    // to have to stay.
    EXPECT_TRUE(QFile::exists(path("Bob@x/comms.mhd")));
    EXPECT_TRUE(QFile::exists(path("Bob@x/Bob@x1.htm")));
    EXPECT_TRUE(QFile::exists(path("Bob@xADV.prf")));
    EXPECT_EQ(read("Default.mhe"), record("o1", "bob@x") + record("o2", "Bob@x"));
    // The first dialog is the confirmation question, the second reports the failure.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.shown[1].text.contains("could not be rewritten"));
}

TEST_F(DeleteMailbox, NoAnswerOrNoSelectionChangesNothing) {
    const auto before = snapshot();
    select(w.Mailboxes, 1);
    dialogs.messageAnswers = {platform::vbNo};
    w.Command6_Click();
    w.Mailboxes.setSelectedItem(nullptr);
    w.Command6_Click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(mailboxNames().size(), 2);
    // Neither early way out may leave the guard claimed, or the next run would be refused.
    EXPECT_FALSE(w.engineState.runGuard.isHeld());
}

} // namespace

namespace {

TEST_F(DeleteMailbox, UnsafeNameReachesNoFolder) {
    // Appended to the profile folder, ".." would lead to profiles and "../Other" to
    // profiles/Other. The row itself still leaves the list, but the folder step must not follow
    // such a path out of the profile.
    for (const char* name : {"..", "../Other"}) {
        program.write("profiles/Other/keep.txt", "kept");
        // The list is written anew on each pass, because the pass before has removed its first
        // row.
        write("Default.prl", QByteArray("on,") + name + "\r\non,bob@x\r\n");
        load();
        select(w.Mailboxes, 1);
        dialogs.messageAnswers = {platform::vbYes};
        w.Command6_Click();
        EXPECT_EQ(mailboxNames(), QStringList{"bob@x"}) << name;
        // The neighbouring profile's file shows that nothing outside was removed, and the next two
        // checks show that the profile's own files are still there.
        EXPECT_EQ(program.read("profiles/Other/keep.txt"), "kept") << name;
        EXPECT_TRUE(QFile::exists(path("bob@x/comms.mhd"))) << name;
        EXPECT_TRUE(QFile::exists(path("Default.prl"))) << name;
    }
}

} // namespace
