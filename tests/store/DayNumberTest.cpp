/*
 * A day number is 365 for each year since 2003 plus the days passed in that year, so leap days are
 * not made up for in later years. The tests check this on fixed dates and on today's date from a
 * fake clock.
 */
#include "store/DayNumber.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

using namespace store;

// For 7 March 2024 that is 21 * 365 = 7665, plus 31 + 29 + 6 = 66. Dates before 2003 give negative
// numbers.
TEST(DayNumber, CountsDaysWithoutLeapYearCorrection) {
    const struct {
        QDate date;
        int day;
    } cases[] = {
        {QDate(2003, 1, 1), 0},
        {QDate(2003, 12, 31), 364},
        {QDate(2004, 1, 1), 365},
        {QDate(2004, 2, 29), 365 + 59},
        {QDate(2004, 12, 31), 730}, // day 366 of a leap year ...
        {QDate(2005, 1, 1), 730},   // ... shares its number with the next 1 January
        {QDate(2023, 12, 31), 7300 + 364},
        {QDate(2024, 1, 1), 7665},
        {QDate(2024, 3, 7), 7665 + 66},
        {QDate(2024, 12, 31), 7665 + 365},
        {QDate(2025, 1, 1), 7665 + 365},
        {QDate(2002, 12, 31), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayNumber(c.date), c.day) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(DayNumber, TodayComesFromTheClockAndDropsTheTime) {
    testing_support::FakeClock clock(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    platform::ScopedService<platform::Clock> useClock(clock);
    EXPECT_EQ(DayNumberToday(), 8030);
    // A new day, but the same number: 7665 + 365 and 22 * 365 are both 8030.
    clock.time = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    EXPECT_EQ(DayNumberToday(), 8030);
    clock.time = QDateTime(QDate(2025, 1, 2), QTime(0, 0, 1));
    EXPECT_EQ(DayNumberToday(), 8031);
}
