// The filter list file: its lines, and the export and import of a profile's filter list through
// it, with real files in a program folder of the test's own.
#include "core/FilterListFile.h"
#include "core/FilterListExchange.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "platform/Service.h"
#include "tests/core/FakeProfileWindow.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeProfileWindow;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

using RuleFiles = QList<std::pair<QString, QStringList>>;

// A row becomes one "[HEAD]" line: "on" or nothing, the escaped name, the mailbox text, then the
// options. The mailbox text goes out as it stands, so "a%2540x" is not escaped a second time.
TEST(FilterListFile, LinesOfRowsAndTheirRuleFiles) {
    FilterRecord first{true, "Work, home", "True,False", "", "a%2540x"};
    FilterRecord second{false, "Empty", "", "", ""};
    const QStringList lines = FilterListFileLines({first, second}, [](const QString& name) {
        // The callback takes the place of reading a rule file by filter name. The blank line among
        // its three is dropped, so "Work, home" gets two "[LINE]" lines, and "Empty" gets none
        // after its head.
        return name == u"Empty" ? QStringList() : QStringList{"True,Kind,v", "", ",Kind2,w"};
    });
    // The record's last member is written third, ahead of the options. A row that is off, with
    // neither mailboxes nor options, still keeps its commas: "[HEAD],Empty,,".
    EXPECT_EQ(lines, (QStringList{"[HEAD]on,Work%2C home,a%2540x,True,False", "[LINE]True,Kind,v",
                                  "[LINE],Kind2,w", "[HEAD],Empty,,"}));
}

// Rule lines belong to the last head that was accepted. An incomplete or nameless head is passed
// over and leaves that filter open, while a refused name closes it, so the lines below a refused
// head go nowhere.
TEST(FilterListFile, ReadingCases) {
    const struct Case {
        const char* what;
        QStringList lines;
        QStringList filters;
        RuleFiles rules;
        // Names turned down because they could lead out of the profile folder, listed unescaped
        // and in file order. Nameless heads are not reported here.
        QStringList refused;
    } cases[] = {
        {"a rule line before any valid head is ignored",
         {"[LINE]lost", "[HEAD]on", "[LINE]lost too", "[HEAD]on,A,,x", "[LINE]r1"},
         {"on,A,,x"},
         {{"A", {"r1"}}},
         {}},
        {"a head without a name does not end the filter before it",
         {"[HEAD]on,A,,", "[LINE]r1", "[HEAD]on,,,", "[LINE]r2"},
         {"on,A,,"},
         {{"A", {"r1", "r2"}}},
         {}},
        {"a name in two heads: both records, the later rule lines",
         {"[HEAD]on,A,,1", "[LINE]old", "[HEAD],B,,", "[LINE]b", "[HEAD],A,,2", "[LINE]new"},
         {"on,A,,1", ",B,,", ",A,,2"},
         {{"A", {"new"}}, {"B", {"b"}}},
         {}},
        {"lower-case markers and lone markers are skipped",
         {"[head]on,L,,", "[HEAD]on,A,,", "[line]lower", "[LINE]", "[HEAD]", "[LINE]kept"},
         {"on,A,,"},
         {{"A", {"kept"}}},
         {}},
        {"no valid head at all gives an empty list",
         {"[LINE]x", "[HEAD]on", "plain,text", ""},
         {},
         {},
         {}},
        {"an escaped name is unescaped",
         {"[HEAD]on,A%2CB,,", "[LINE]r"},
         {"on,A%2CB,,"},
         {{"A,B", {"r"}}},
         {}},
        {"unsafe names are refused with their rule lines",
         {"[HEAD]on,A,,", "[LINE]a", "[HEAD]on,../../evil,,", "[LINE]bad", "[HEAD],..,,",
          "[HEAD],x\\y,,", "[HEAD],C,,", "[LINE]c"},
         {"on,A,,", ",C,,"},
         {{"A", {"a"}}, {"C", {"c"}}},
         {"../../evil", "..", "x\\y"}},
    };
    // The rule files are compared in order as well. With A, B and A again, "A" stays ahead of "B"
    // and holds just the later "new", although both heads of A remain in the filter list.
    for (const Case& c : cases) {
        const ImportedFilterList list = ReadFilterListFile(c.lines);
        EXPECT_EQ(list.ProfileFilters, c.filters) << c.what;
        EXPECT_EQ(list.ruleFiles, c.rules) << c.what;
        EXPECT_EQ(list.refused, c.refused) << c.what;
    }
}

// Gives each test a program folder of its own with an empty profile "Default", which is the name
// the fake window reports, so the paths built here and those used by the export and import meet.
class FilterListFileExchange : public ::testing::Test {
protected:
    FilterListFileExchange() {
        // The program folder is process-wide state. It must point at the temporary folder before a
        // profile path is used, and the destructor hands it back so that later tests do not
        // inherit a deleted folder.
        setProgramFolder(program.path());
        QDir().mkpath(profile({}));
        window.mailboxes = {{true, "a@x"}, {false, "b@x"}};
    }
    ~FilterListFileExchange() override { setProgramFolder({}); }

    // An empty name gives the profile folder itself, which is how the constructor creates it.
    QString profile(const QString& file) const { return program.file("profiles/Default/" + file); }
    QString writeProfile(const QString& file, const QByteArray& bytes) const {
        return program.write("profiles/Default/" + file, bytes);
    }
    QByteArray readProfile(const QString& file) const {
        return program.read("profiles/Default/" + file);
    }
    // The exchange file lies in the program folder, outside the profile, so its name cannot
    // collide with a profile file.
    QString exchangeFile(const QByteArray& bytes) const { return program.write("list.fil", bytes); }

    // Declared first, so the folder exists when the constructor body uses it and is removed after
    // the destructor body has reset the program folder.
    TempFolder program;
    FakeProfileWindow window;
};

TEST_F(FilterListFileExchange, ExportThenImportGivesBackTheListAndTheRuleFiles) {
    // Rows as a load makes them: options with empty fields after field 10, escaped names and
    // mailbox lists.
    const QByteArray filters = "on,Work%2C home,a@x%2Cb@x,False,False,x@y,,,,,,,,True,,\r\n"
                               ",Plain,,True,True,,,,1,True,1,r.htm,f@x,False\r\n"
                               "on,NoRules,,\r\n";
    writeProfile("DefaultFilters.csv", filters);
    const QByteArray work = "True,Email Subject contains,free%2C now,win\r\n"
                            ",For all messages,on\r\n";
    const QByteArray plain = "True,Email format is,Rich\r\n";
    writeProfile("Work, homeFilter.csv", work);
    writeProfile("PlainFilter.csv", plain);
    window.filters = ReadProfileFilters(profile("DefaultFilters.csv"), window.mailboxes);
    // A copy, because the import replaces the window's rows and the last check needs those from
    // before.
    const QList<FilterRecord> rows = window.filters;

    const QString file = program.file("out.fil");
    ASSERT_TRUE(ExportFilterList(window, file));

    // Another filter list in between, whose own rule file the import leaves alone.
    writeProfile("DefaultFilters.csv", ",Other,,\r\n");
    // One rule file is altered and one removed, so the import has to overwrite the first and
    // create the second. Without this the checks below would pass on files that were never
    // touched.
    writeProfile("Work, homeFilter.csv", "changed\r\n");
    QFile::remove(profile("PlainFilter.csv"));
    const QString otherRules = writeProfile("OtherFilter.csv", "True,Kind,v\r\n");
    window.filters = {{false, "Other", "", "", ""}};

    const FilterListImport outcome = ImportFilterList(window, file);
    EXPECT_EQ(outcome.result, FilterListImport::Loaded);
    EXPECT_TRUE(outcome.refused.isEmpty());
    EXPECT_TRUE(outcome.unwritten.isEmpty());
    EXPECT_EQ(readProfile("DefaultFilters.csv"), filters);
    EXPECT_EQ(readProfile("Work, homeFilter.csv"), work);
    EXPECT_EQ(readProfile("PlainFilter.csv"), plain);
    EXPECT_EQ(readProfile("NoRulesFilter.csv"), QByteArray());
    EXPECT_TRUE(QFile::exists(otherRules));
    EXPECT_EQ(window.filters, rows);
}

// The import ends in a reload from disk. A tick that exists only in the window would be lost there
// unless the mailbox list is written first.
TEST_F(FilterListFileExchange, ImportSavesTheMailboxRowsBeforeTheReload) {
    writeProfile("Default.prl", "on,a@x\r\n,b@x\r\n");
    window.mailboxes[1].active = true; // ticked, not saved yet
    const QList<MailboxRecord> rows = window.mailboxes;
    // One head without rule lines is enough to make the import load, which keeps the test on the
    // mailbox rows.
    ASSERT_EQ(ImportFilterList(window, exchangeFile("[HEAD]on,F,,\r\n")).result,
              FilterListImport::Loaded);
    EXPECT_EQ(window.mailboxes, rows);
    // The second row was stored as ",b@x". Reading it back as active proves that the tick reached
    // the file and did not merely survive in the window.
    EXPECT_EQ(ReadMailboxList(profile("Default.prl")), rows);
}

// The check works on the unescaped name. "..%2C" becomes "..,", an ordinary file name and
// therefore accepted, while "../../evil" is refused and its rule line dropped with it.
TEST_F(FilterListFileExchange, CraftedNamesCreateNothingOutsideTheProfile) {
    const QString file = exchangeFile("[HEAD]on,../../evil,,\r\n[LINE]True,Kind,x\r\n"
                                      "[HEAD]on,..%2C,,\r\n"
                                      "[HEAD]on,Good,,\r\n[LINE]True,Kind,y\r\n");
    const FilterListImport outcome = ImportFilterList(window, file);
    EXPECT_EQ(outcome.refused, QStringList{"../../evil"});
    EXPECT_EQ(readProfile("DefaultFilters.csv"), "on,..%2C,,\r\non,Good,,\r\n");
    EXPECT_EQ(readProfile("GoodFilter.csv"), "True,Kind,y\r\n");
    // From profiles/Default, "../../evil" leads to the program folder itself, so the search starts
    // there and covers the subfolders too. The next() in the failure message runs only if a file
    // was found.
    QDirIterator all(program.path(), {"*evil*"}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(all.hasNext()) << all.next().toStdString();
}

// Fixes the order of the import: read the exchange file, save the mailbox list, and only then
// touch filters and rule files. A failure in an early step must leave the later files alone.
TEST_F(FilterListFileExchange, NothingChangesWhenTheFileOrTheMailboxListFails) {
    const QByteArray before = ",Old,,\r\n";
    writeProfile("DefaultFilters.csv", before);
    const QString file = exchangeFile("[HEAD]on,New,,\r\n[LINE]x\r\n");
    FaultyFileSystem fs;
    // Puts the faulty file system in place until the test ends. It is declared after the object it
    // refers to, so it is taken out first.
    platform::ScopedService<platform::FileSystem> use(fs);

    fs.failOn(FsOp::Read, "list.fil");
    EXPECT_EQ(ImportFilterList(window, file).result, FilterListImport::Unreadable);
    // No mailbox list was written, which shows that the exchange file is read before the first
    // save.
    EXPECT_FALSE(QFile::exists(profile("Default.prl")));

    fs.clearFailures();
    // Failing the rename stops the save where the new content would take the place of the old
    // file.
    fs.failOn(FsOp::Rename, "Default.prl");
    EXPECT_EQ(ImportFilterList(window, file).result, FilterListImport::MailboxesNotSaved);

    EXPECT_EQ(readProfile("DefaultFilters.csv"), before);
    EXPECT_FALSE(QFile::exists(profile("NewFilter.csv")));
}

// One rule file that cannot be written does not stop the others: B is saved although A fails. A is
// then named in the outcome, and the failed filter list decides the result code.
TEST_F(FilterListFileExchange, FilesThatCannotBeWrittenKeepTheirOldContent) {
    const QByteArray before = ",Old,,\r\n";
    writeProfile("DefaultFilters.csv", before);
    writeProfile("AFilter.csv", "old a\r\n");
    const QString file = exchangeFile("[HEAD]on,A,,\r\n[LINE]new a\r\n[HEAD]on,B,,\r\n[LINE]b\r\n");
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> use(fs);
    fs.failOn(FsOp::Rename, "AFilter.csv");
    // Both faults are armed together, so the outcome has to carry the unwritten rule file and the
    // unsaved list at once.
    fs.failOn(FsOp::Rename, "DefaultFilters.csv");

    const FilterListImport outcome = ImportFilterList(window, file);
    EXPECT_EQ(outcome.result, FilterListImport::FiltersNotSaved);
    EXPECT_EQ(outcome.unwritten, QStringList{"A"});
    EXPECT_EQ(readProfile("AFilter.csv"), "old a\r\n");
    EXPECT_EQ(readProfile("BFilter.csv"), "b\r\n");
    EXPECT_EQ(readProfile("DefaultFilters.csv"), before);
    // The reload shows what the profile holds.
    ASSERT_EQ(window.filters.size(), 1);
    // The window does not keep the imported A and B, because the list on disk still holds
    // ",Old,,".
    EXPECT_EQ(window.filters[0].name, "Old");
}

// An export either replaces the target completely or leaves it alone. A rule file that cannot be
// read makes the whole export fail, since otherwise the filter would be written out without its
// rules.
TEST_F(FilterListFileExchange, ExportFailuresLeaveTheTargetAsItWas) {
    writeProfile("AFilter.csv", "True,Kind,v\r\n");
    window.filters = {{true, "A", "", "", ""}};
    const QString target = exchangeFile("previous\r\n");
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> use(fs);
    for (const auto& [op, part] : {std::pair{FsOp::Rename, QString("list.fil")},
                                   std::pair{FsOp::Read, QString("AFilter.csv")}}) {
        // Clears the fault of the round before, so each failure is shown to be enough by itself.
        fs.clearFailures();
        fs.failOn(op, part);
        EXPECT_FALSE(ExportFilterList(window, target)) << part.toStdString();
        EXPECT_EQ(program.read("list.fil"), "previous\r\n");
    }
    fs.clearFailures();
    // The same call succeeds once the faults are gone, so the refusals above came from the faults
    // and not from the rows or the path.
    EXPECT_TRUE(ExportFilterList(window, target));
    EXPECT_EQ(program.read("list.fil"), "[HEAD]on,A,,\r\n[LINE]True,Kind,v\r\n");
}

} // namespace
