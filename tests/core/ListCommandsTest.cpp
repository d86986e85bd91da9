/*
 * Checks moving and deleting a row of the filter list. Each command works on the rows in the
 * window, saves the mailbox and filter lists to the profile and loads them again, so the tests
 * compare the window with the files on disk.
 */
#include "core/ListCommands.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "tests/core/FakeProfileWindow.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeProfileWindow;
using testing_support::TempFolder;

namespace {

// Starts with three filters that exist only in the window. A list file found later was therefore
// written by the command under test.
class ListRows : public ::testing::Test {
protected:
    ListRows() {
        setProgramFolder(program.path());
        QDir().mkpath(path({}));
        window.mailboxes = {{true, "a@x"}, {false, "b@x"}};
        for (const char* name : {"F1", "F2", "F3"}) {
            FilterRecord filter;
            filter.name = QString::fromLatin1(name);
            window.filters.append(filter);
        }
    }
    ~ListRows() override { setProgramFolder({}); }

    QString path(const QString& file) const { return program.file("profiles/Default/" + file); }
    // Names in stored order, read from disk so that the window's own rows cannot hide a missing
    // save.
    QStringList storedFilters() const {
        QStringList names;
        for (const FilterRecord& r : ReadProfileFilters(path("DefaultFilters.csv"), {}))
            names.append(r.name);
        return names;
    }

    TempFolder program;
    FakeProfileWindow window;
};

using MoveFilterRows = ListRows;
using DeleteFilterRows = ListRows;

TEST_F(MoveFilterRows, NoRowOrNoNeighbourWritesNothing) {
    // With three rows, row 2 has no neighbour below. Row 3 does not exist, although its neighbour
    // 2 does.
    const struct { int row, delta; } cases[] = {{-1, 1}, {0, -1}, {2, 1}, {3, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(MoveFilterRow(window, c.row, c.delta), ListChange::Unchanged)
            << c.row << " " << c.delta;
    }
    EXPECT_FALSE(QFile::exists(path("DefaultFilters.csv")));
    EXPECT_FALSE(QFile::exists(path("Default.prl")));
}

TEST_F(MoveFilterRows, SavesBothListsAndReloadsThem) {
    ASSERT_EQ(MoveFilterRow(window, 2, -1), ListChange::Done);
    EXPECT_EQ(storedFilters(), (QStringList{"F1", "F3", "F2"}));
    EXPECT_EQ(ReadMailboxList(path("Default.prl")), window.mailboxes);
    EXPECT_EQ(window.filters.value(1).name, "F3");
    EXPECT_TRUE(window.log.contains("RebuildMailboxMenus"));
}

// From profiles/Default, "../F2" would lead to profiles/F2Filter.csv. The row still goes, but that
// file must stay.
TEST_F(DeleteFilterRows, UnsafeNameDeletesNoFileOutsideTheProfile) {
    window.filters[1].name = QStringLiteral("../F2");
    const QString outside = program.write("profiles/F2Filter.csv", "rules");
    ASSERT_EQ(DeleteFilterRow(window, 1), ListChange::Done);
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(storedFilters(), (QStringList{"F1", "F3"}));
    EXPECT_EQ(window.filters.size(), 2);
}

} // namespace
