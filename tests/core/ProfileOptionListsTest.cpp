/*
 * Holds the option lists and their minute values against tables written out in full. Entries are
 * compared by position, because a selected index is what links a list entry to its default and to
 * its minutes.
 */
#include "core/OptionLists.h"

#include <gtest/gtest.h>

using namespace core;

TEST(ProfilePickupMinutes, EveryEntryHasItsMinutes) {
    // The steps are uneven: after "10 Hours" come 15 and 20 hours, then whole days, so the minutes
    // cannot be worked out from the position.
    const std::pair<const char*, qint32> expected[] = {
        {"5 Minutes", 5},   {"10 Minutes", 10}, {"15 Minutes", 15}, {"30 Minutes", 30},
        {"45 Minutes", 45}, {"1 Hour", 60},     {"2 Hours", 120},   {"3 Hours", 180},
        {"4 Hours", 240},   {"5 Hours", 300},   {"6 Hours", 360},   {"7 Hours", 420},
        {"8 Hours", 480},   {"9 Hours", 540},   {"10 Hours", 600},  {"15 Hours", 900},
        {"20 Hours", 1200}, {"1 Day", 1440},    {"2 Days", 2880},   {"3 Days", 4320},
        {"4 Days", 5760},   {"5 Days", 7200},   {"6 Days", 8640},   {"7 Days", 10080},
    };
    const QList<PickupInterval> intervals = PickupIntervals();
    // Stops the test on a different length, since the loop indexes both tables with the same `i`.
    ASSERT_EQ(intervals.size(), std::size(expected));
    for (int i = 0; i < intervals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(intervals[i].text, expected[i].first);
        EXPECT_EQ(intervals[i].minutes, expected[i].second);
    }
}

TEST(ProfilePickupMinutes, TableStartsAtZeroAndHasNoSlotOutside) {
    PickupMinutesTable table;
    // A table that was never reset also reads 0.
    EXPECT_EQ(table.at(3), 0);
    table.reset();
    // One slot per pickup interval, so the valid indexes are 0 to 23.
    EXPECT_EQ(table.size(), 24);
    table.set(3, 30);
    table.set(24, 99); // no such slot
    table.set(-1, 99);
    EXPECT_EQ(table.at(3), 30);
    EXPECT_EQ(table.at(-1), 0); // no entry selected
    EXPECT_EQ(table.at(24), 0);
    table.reset();
    EXPECT_EQ(table.at(3), 0);
}

TEST(ProfileOptionLists, EntriesAndDefaults) {
    const QList<OptionList> lists = ProfileOptionLists();
    ASSERT_EQ(lists.size(), 4);
    // 0 to 10 in ones, 20 to 100 in tens and 200 to 500 in hundreds: 11 + 9 + 4 = 24 entries.
    const QStringList days = {"0",  "1",  "2",  "3",   "4",   "5",   "6",   "7",
                              "8",  "9",  "10", "20",  "30",  "40",  "50",  "60",
                              "70", "80", "90", "100", "200", "300", "400", "500"};
    const QStringList keepTrying = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                    "10", "15", "20", "25", "30", "35", "40", "45", "50"};
    struct Expected {
        const char* name;
        int count;
        const char* shown;
    };
    const Expected expected[] = {{"PCboDeleteDays", 24, "7"},
                                 {"PCboRDeleteDays", 24, "7"},
                                 {"PCboKeepTrying", 18, "1"},
                                 {"PCboRun", 24, "30 Minutes"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(lists[i].name, expected[i].name);
        EXPECT_EQ(lists[i].entries.size(), expected[i].count);
        // QList::value gives an empty string for an index outside the list, so a wrong default
        // index fails the comparison and does not crash.
        EXPECT_EQ(lists[i].entries.value(lists[i].defaultIndex), expected[i].shown);
    }
    EXPECT_EQ(lists[0].entries, days);
    EXPECT_EQ(lists[1].entries, days);
    EXPECT_EQ(lists[2].entries, keepTrying);
}
