/*
 * Runs the loading and saving of a profile against a fake window and a temporary program folder. A
 * test writes files below "profiles/", puts a name in the window's lProfile and calls Initalise,
 * or Initalise2 for the mailbox and filter lists alone; Apply then saves what the window holds.
 * Results are read from the window's controls and lists, from its log of calls in order, and from
 * the bytes on disk. The program folder and the profile name are global state, so the fixture sets
 * the folder before a test and puts both back after it.
 */
#include "core/ProfileLoad.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "tests/core/FakeProfileWindow.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeProfileWindow;
using testing_support::FaultyFileSystem;
using testing_support::fixturePath;
using testing_support::FsOp;
using testing_support::readBytes;
using testing_support::TempFolder;

namespace {

// A program folder of its own for each test.
class ProfileLoad : public ::testing::Test {
protected:
    // The member `program` is built before this body runs, so its path is valid here although it
    // is declared last.
    ProfileLoad() { setProgramFolder(program.path()); }
    // A load changes the global profile name as well, so both globals are put back. The body runs
    // before `program` is destroyed, so the global path never names a folder object that is gone.
    ~ProfileLoad() override {
        setProgramFolder({});
        setProfileName(QStringLiteral("Default"));
    }

    // Copies the fixture profile `name` into the profiles folder.
    void installFixture(const QString& name) {
        // QDir::Files takes the files directly in the folder and leaves out subfolders. A misspelt
        // name gives an empty list, so nothing is copied and the load then sees a new profile.
        const QDir source(fixturePath("profiles/" + name));
        for (const QString& file : source.entryList(QDir::Files))
            program.write("profiles/" + name + "/" + file, readBytes(source.filePath(file)));
    }

    // Loads the fixture profile "RoundTrip" into `window`.
    void loadRoundTrip(FakeProfileWindow& window) {
        // The files have to lie in the profiles folder before Initalise runs, since a load without
        // them would start an empty profile.
        installFixture("RoundTrip");
        window.lProfile = "RoundTrip";
        Initalise(window);
    }

    // Picks the option handlers out of the log by the capital "P" and "_Click". "PCboRun_Click(0)"
    // is taken; "fill(PCboRun)", "lFilters_Click(6 rows)" and "Mailboxes_Click(4 rows)" are not.
    // Order and repeats are kept, so a handler that ran twice shows twice.
    QStringList handlersRun(const FakeProfileWindow& window) const {
        QStringList handlers;
        for (const QString& entry : window.log) {
            if (entry.startsWith(u'P') && entry.contains(QStringLiteral("_Click")))
                handlers.append(entry);
        }
        return handlers;
    }

    // Holds the program folder of one test; gtest builds a new fixture object per test, so no
    // profile files carry over.
    TempFolder program;
};

// Controls are found by name and index: PDelete, for example, has an entry at 1 and another at 2,
// while single controls use 0.
QString optionText(const FakeProfileWindow& window, const QString& name, int index = 0) {
    return window.control(name, index).valueText();
}

} // namespace

TEST_F(ProfileLoad, NewProfileIsCreatedEmptyWithDefaultsInStepOrder) {
    FakeProfileWindow window;
    window.lProfile = "Fresh";
    Initalise(window);

    EXPECT_TRUE(QDir(program.file("profiles/Fresh")).exists());
    EXPECT_TRUE(QDir(program.file("profiles/Fresh")).isEmpty()); // a load writes nothing
    EXPECT_EQ(ProfileName(), "Fresh");
    EXPECT_TRUE(window.mailboxes.isEmpty());
    EXPECT_TRUE(window.filters.isEmpty());
    EXPECT_EQ(optionText(window, "PCboDeleteDays"), "7");
    EXPECT_EQ(optionText(window, "PCboRDeleteDays"), "7");
    EXPECT_EQ(optionText(window, "PCboKeepTrying"), "1");
    EXPECT_EQ(optionText(window, "PCboRun"), "30 Minutes");
    // The minutes are looked up by the position selected in the list, so the table must be filled
    // in the same order as the entries.
    EXPECT_EQ(window.minutes.at(window.control("PCboRun").listIndex()), 30);
    // The whole log is compared, so a step that moves, repeats or goes missing fails here. The
    // lists come first, then the four fills, and the default handlers run only after all the
    // fills.
    EXPECT_EQ(window.log,
              (QStringList{
                  "setMailboxRows(0)",       "RebuildMailboxMenus",      "setFilterRows(0)",
                  "lFilters_Click(0 rows)",  "Mailboxes_Click(0 rows)",  "fill(PCboDeleteDays)",
                  "fill(PCboRDeleteDays)",   "fill(PCboKeepTrying)",     "fill(PCboRun)",
                  "PCboDeleteDays_Click(0)", "PCboRDeleteDays_Click(0)", "PCboKeepTrying_Click(0)",
                  "PCboRun_Click(0)",        "PViewMessage_Click(0)",    "PSquash_Click(0)",
                  "PAttachments_Click(0)",   "PShowInTray_Click(0)",     "ShowList(Mail In)",
                  "ShowList(Mail Out)",      "UpdateDeleteDaysLabels",
              }));
}

TEST_F(ProfileLoad, DefaultPrfIsCopiedOnlyWhenTheProfileHasNoOptions) {
    // An option line holds the control's name, its index and its value, so "PDelete,2,True" sets
    // the PDelete control with index 2.
    const QByteArray defaults = "PAct,0,1\r\nPCboRun,0,1 Hour\r\nPDelete,2,True\r\n";
    program.write("Default.prf", defaults);
    {
        FakeProfileWindow window;
        window.lProfile = "Fresh";
        Initalise(window);
        EXPECT_EQ(program.read("profiles/Fresh/Fresh.prf"), defaults);
        EXPECT_EQ(optionText(window, "PAct"), "1");
        EXPECT_EQ(optionText(window, "PCboRun"), "1 Hour");
        EXPECT_EQ(window.minutes.at(window.control("PCboRun").listIndex()), 60);
        // Index 1 is not in the file, and a new profile has it at True. It reads False here
        // because setting index 2 clears it, so the two exclude each other.
        EXPECT_EQ(optionText(window, "PDelete", 1), "False");
        EXPECT_EQ(optionText(window, "PDelete", 2), "True");
        EXPECT_TRUE(handlersRun(window).contains("PAct_Click(0)"));
        EXPECT_TRUE(handlersRun(window).contains("PDelete_Click(2)"));
    }
    // Default.prf still lies in the program folder, but this profile has an option file of its
    // own. That file must stay as it is, and PAct must keep "0" instead of taking the "1" from the
    // defaults.
    program.write("profiles/Own/Own.prf", "PCboRun,0,2 Hours\r\n");
    FakeProfileWindow window;
    window.lProfile = "Own";
    Initalise(window);
    EXPECT_EQ(program.read("profiles/Own/Own.prf"), "PCboRun,0,2 Hours\r\n");
    EXPECT_EQ(optionText(window, "PAct"), "0");
    EXPECT_EQ(optionText(window, "PCboRun"), "2 Hours");
}

TEST_F(ProfileLoad, SecondLoadFillsEachListOnceAndRunsNoHandlerForAnUnchangedValue) {
    FakeProfileWindow window;
    loadRoundTrip(window);
    // Drops the entries of the first load, so that the handlers counted below belong to the second
    // one.
    window.log.clear();
    Initalise(window);

    // The counts equal those of a single fill. Without emptying the lists first, this one would
    // hold 48 entries after two loads.
    EXPECT_EQ(window.control("PCboDeleteDays").entries().size(), 24);
    EXPECT_EQ(window.control("PCboRDeleteDays").entries().size(), 24);
    EXPECT_EQ(window.control("PCboKeepTrying").entries().size(), 18);
    EXPECT_EQ(window.control("PCboRun").entries().size(), 24);
    // The emptied lists take their defaults again, and two of them then their stored entry;
    // every other option holds the value it had, so its handler does not run.
    EXPECT_EQ(handlersRun(window), (QStringList{
                                       "PCboDeleteDays_Click(0)",
                                       "PCboRDeleteDays_Click(0)",
                                       "PCboKeepTrying_Click(0)",
                                       "PCboRun_Click(0)",
                                       "PCboRun_Click(0)",
                                       "PCboDeleteDays_Click(0)",
                                       "PViewMessage_Click(0)",
                                       "PSquash_Click(0)",
                                       "PAttachments_Click(0)",
                                       "PShowInTray_Click(0)",
                                   }));
    // PCboRun ran its handler twice above: once for the default "30 Minutes" and once for the
    // stored "1 Day", which must be the value that remains.
    EXPECT_EQ(optionText(window, "PCboRun"), "1 Day");
    EXPECT_EQ(window.minutes.at(window.control("PCboRun").listIndex()), 1440);
    EXPECT_EQ(optionText(window, "PCboDeleteDays"), "30");
    EXPECT_EQ(optionText(window, "PCboKeepTrying"), "1"); // "99" is no entry
}

TEST_F(ProfileLoad, SwitchKeepsWhatTheNewOptionFileDoesNotMention) {
    program.write("profiles/First/First.prf", "PAct,0,1\r\nPStartWin,0,1\r\n");
    program.write("profiles/Second/Second.prf", "PStartWin,0,0\r\n");
    FakeProfileWindow window;
    window.lProfile = "First";
    Initalise(window);
    // The window is reused on purpose: its controls still hold the values of "First" when "Second"
    // is loaded.
    window.log.clear();
    window.lProfile = "Second";
    Initalise(window);
    EXPECT_EQ(ProfileName(), "Second");
    // "Second" has no line for PAct, so the "1" from "First" stays and its handler does not run.
    // PStartWin goes from "1" to "0", which is a change and runs the handler.
    EXPECT_EQ(optionText(window, "PAct"), "1");
    EXPECT_EQ(optionText(window, "PStartWin"), "0");
    EXPECT_TRUE(handlersRun(window).contains("PStartWin_Click(0)"));
    EXPECT_FALSE(handlersRun(window).contains("PAct_Click(0)"));
}

TEST_F(ProfileLoad, MissingFilterListStillSetsTheListButtons) {
    // A line of the mailbox list is a tick and a name. The second line has an empty tick and still
    // counts as a mailbox, which makes two rows.
    program.write("profiles/P/P.prl", "on,a@example.test\r\n,b@example.test\r\n");
    FakeProfileWindow window;
    window.lProfile = "P";
    // A row from an earlier load. With no filter file to read, the load has to clear it rather
    // than leave it standing.
    window.filters = {{true, "left over", "", "", ""}};
    Initalise2(window);
    EXPECT_EQ(window.mailboxes.size(), 2);
    EXPECT_TRUE(window.filters.isEmpty());
    // Both list handlers run even with no filter rows, since they set the buttons to suit an empty
    // list. No option step appears, because Initalise2 loads the lists alone.
    EXPECT_EQ(window.log,
              (QStringList{"setMailboxRows(2)", "RebuildMailboxMenus", "setFilterRows(0)",
                           "lFilters_Click(0 rows)", "Mailboxes_Click(2 rows)"}));
}

TEST_F(ProfileLoad, LoadAndSaveKeepTheListsExceptTheDocumentedDrops) {
    FakeProfileWindow window;
    loadRoundTrip(window);

    ASSERT_EQ(window.mailboxes.size(), 4);
    // The " (2)" belongs to the mailbox's name; the filter below refers to the mailbox by this
    // full text.
    EXPECT_EQ(window.mailboxes[2], (MailboxRecord{true, "x@y.test (2)"}));
    ASSERT_EQ(window.filters.size(), 6);
    // A name may hold a comma and a line break, so one filter record can span several lines of the
    // file.
    EXPECT_EQ(window.filters[0].name, "Boss, urgent\r\nnotes");
    EXPECT_EQ(window.filters[0].mailboxNames, "a@example.test, x@y.test (2)");
    EXPECT_EQ(window.filters[1].mailboxNames, "b@example.test");
    // The first five entries cover the list steps; the option steps come after them in the log.
    EXPECT_EQ(window.log.mid(0, 5),
              (QStringList{"setMailboxRows(4)", "RebuildMailboxMenus", "setFilterRows(6)",
                           "lFilters_Click(6 rows)", "Mailboxes_Click(4 rows)"}));

    // The saved lists are compared with a separate fixture folder and not with the input, because
    // a load may drop parts of what it read.
    Apply(window);
    const QString saved = fixturePath("profiles/RoundTrip.saved/");
    EXPECT_EQ(program.read("profiles/RoundTrip/RoundTrip.prl"), readBytes(saved + "RoundTrip.prl"));
    EXPECT_EQ(program.read("profiles/RoundTrip/RoundTripFilters.csv"),
              readBytes(saved + "RoundTripFilters.csv"));

    // What was saved loads and saves to the same bytes.
    const QByteArray options = program.read("profiles/RoundTrip/RoundTrip.prf");
    // A new window holds nothing from the first load, so equal filters and equal bytes can come
    // only from the saved files.
    FakeProfileWindow again;
    again.lProfile = "RoundTrip";
    Initalise(again);
    EXPECT_EQ(again.filters, window.filters);
    Apply(again);
    EXPECT_EQ(program.read("profiles/RoundTrip/RoundTripFilters.csv"),
              readBytes(saved + "RoundTripFilters.csv"));
    EXPECT_EQ(program.read("profiles/RoundTrip/RoundTrip.prf"), options);
}

TEST_F(ProfileLoad, SaveWritesEveryOptionControlAndEmptyLists) {
    FakeProfileWindow window;
    window.lProfile = "Fresh";
    Initalise(window);
    Apply(window);
    EXPECT_EQ(program.read("profiles/Fresh/Fresh.prl"), "");
    EXPECT_EQ(program.read("profiles/Fresh/FreshFilters.csv"), "");
    const QByteArray options = program.read("profiles/Fresh/Fresh.prf");
    // One line is written per option control, so this number has to change whenever an option
    // control is added or removed.
    EXPECT_EQ(options.count("\r\n"), 26);
    // Defaults are written out as well, although the user chose nothing. After this save the
    // profile has an option file of its own, and Default.prf no longer applies to it.
    EXPECT_TRUE(options.contains("PCboRun,0,30 Minutes\r\n"));
    EXPECT_TRUE(options.contains("PDelete,1,True\r\n"));
}

TEST_F(ProfileLoad, RefusedProfileNameReadsAndWritesNothing) {
    // Both lists lie outside any profile's own folder. If one were read, the mailboxes checked in
    // the loop would not be empty.
    program.write("profiles/evil.prl", "on,a@example.test\r\n");
    program.write("evil.prl", "on,a@example.test\r\n");
    // An empty name, the parent folder, a path that climbs out, a path that goes down and a name
    // with a line break.
    for (const QString name : {"", "..", "../evil", "a/b", "line\nbreak"}) {
        SCOPED_TRACE(name.toStdString());
        FakeProfileWindow window;
        window.lProfile = name;
        Initalise(window);
        EXPECT_TRUE(window.mailboxes.isEmpty());
        // The option lists are still filled and set to their defaults, so the window is usable
        // without a profile.
        EXPECT_EQ(optionText(window, "PCboRun"), "30 Minutes");
        Apply(window);
    }
    // Checked after all five names: the two listings include folders, so neither a file nor an
    // empty folder may have been made by a load or a save.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"evil.prl", "profiles"}));
    EXPECT_EQ(QDir(program.file("profiles")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"evil.prl"});
}

TEST_F(ProfileLoad, ProfileFolderThatCannotBeMadeLoadsAndSavesNothing) {
    FaultyFileSystem faulty;
    // Declared after `faulty`, so it is destroyed first and the service is put back while the
    // object still exists.
    platform::ScopedService<platform::FileSystem> installed(faulty);
    faulty.failOn(FsOp::MakeFolder);
    // Would turn PAct to "1" if it were copied; the "0" below shows that the defaults are not
    // applied without a profile folder.
    program.write("Default.prf", "PAct,0,1\r\n");
    FakeProfileWindow window;
    window.lProfile = "Fresh";
    Initalise(window);
    EXPECT_FALSE(QDir(program.file("profiles/Fresh")).exists());
    EXPECT_EQ(optionText(window, "PAct"), "0");
    EXPECT_EQ(window.log.last(), "UpdateDeleteDaysLabels"); // every later step still ran
    Apply(window);
    EXPECT_FALSE(QDir(program.file("profiles/Fresh")).exists());
}

TEST_F(ProfileLoad, FailedSaveOfOneFileStillSavesTheOthers) {
    FakeProfileWindow window;
    loadRoundTrip(window);
    // Changes the mailbox list and an option, so that a file that was written can be told from one
    // that was not.
    window.mailboxes.removeLast();
    window.control("PAct").setValueText("0");

    // Installed after the load, which therefore runs on the usual file system. Only the rename
    // that involves "RoundTrip.prl" fails.
    FaultyFileSystem faulty;
    platform::ScopedService<platform::FileSystem> installed(faulty);
    faulty.failOn(FsOp::Rename, "RoundTrip.prl");
    Apply(window);
    // The old list is still complete, because a save reaches the final name by a rename and does
    // not write into the existing file.
    EXPECT_EQ(program.read("profiles/RoundTrip/RoundTrip.prl"),
              readBytes(fixturePath("profiles/RoundTrip/RoundTrip.prl")));
    EXPECT_EQ(program.read("profiles/RoundTrip/RoundTripFilters.csv"),
              readBytes(fixturePath("profiles/RoundTrip.saved/RoundTripFilters.csv")));
    // The option file is saved in spite of the failed mailbox list, and carries the changed value.
    EXPECT_TRUE(program.read("profiles/RoundTrip/RoundTrip.prf").contains("PAct,0,0\r\n"));
}
