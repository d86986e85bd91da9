/*
 * Checks that a week of hours, seven days by twenty-four, survives being written to a CSV file and
 * read back, and how the reader treats a missing, empty or misshapen file. A line is a day, Sunday
 * first, and a field is an hour; a cell that is off is left blank.
 */
#include "core/MailboxScheduleFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace core;
using testing_support::TempFolder;

TEST(PickupScheduleFile, WritesSevenLinesOfTwentyFourFields) {
    TempFolder dir;
    const QString path = dir.file("a@x.orgADV2.csv");
    ScheduleGrid grid = FullSchedule();
    grid[1].fill(false); // Monday: none
    grid[2][0] = grid[2][23] = false;
    ASSERT_TRUE(WriteMailboxSchedule(path, grid));
    const QStringList lines = QString::fromUtf8(dir.read("a@x.orgADV2.csv")).split("\r\n");
    // The seventh line ends in CR LF too, so the split yields an eighth, empty part.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[7], "");
    const QString allOn = QStringList(24, "on").join(",");
    EXPECT_EQ(lines[0], allOn);
    EXPECT_EQ(lines[1], QString(23, ','));
    EXPECT_EQ(lines[2], "," + QStringList(22, "on").join(",") + ",");
    EXPECT_EQ(ReadScheduleGrid(path), grid);
    EXPECT_FALSE(WriteMailboxSchedule(QString(), grid));
}

TEST(PickupScheduleFile, TheDialogShowsWhatTheFileAllows) {
    TempFolder dir;
    // No file means that every hour is allowed, but an empty file means none.
    EXPECT_EQ(ReadScheduleGrid(dir.file("none.csv")), FullSchedule());
    EXPECT_EQ(ReadScheduleGrid(dir.write("empty.csv", "")), ScheduleGrid{});

    // Sunday: two fields (no cell on); Monday: "x" and a blank count as on; Tuesday: 30
    // fields; Wednesday to Saturday: hour 2 only; two lines more than a week.
    const QStringList lines = {"on,on", "x, ,,", QStringList(30, "on").join(","),
                               ",,on",  ",,on",  ",,on",
                               ",,on",  "on",    "on"};
    const QByteArray text = (lines.join("\r\n") + "\r\n").toUtf8();
    const ScheduleGrid grid = ReadScheduleGrid(dir.write("s.csv", text));
    EXPECT_EQ(grid[0], (std::array<bool, 24>{}));
    EXPECT_TRUE(grid[1][0]);
    EXPECT_TRUE(grid[1][1]);
    EXPECT_FALSE(grid[1][2]);
    EXPECT_EQ(grid[2], FullSchedule()[2]);
    for (int day = 3; day < 7; ++day) {
        // Three fields are enough for a day to count, unlike Sunday's two.
        EXPECT_TRUE(grid[day][2]);
        EXPECT_FALSE(grid[day][0]);
    }
}
