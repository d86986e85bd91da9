#pragma once
// The day count of all ages in the store: whole days since 1 January of the date's year plus
// 365 for every year after 2003, with no leap-year correction, so the last day of a leap year
// and the first day of the next share a number. Stored as decimal text in index records.

#include <QDate>

namespace store {

// The day number of a date (0 on 1 January 2003; negative before 2003).
int DayNumber(const QDate& date);

// The day number of today, by the clock service.
int DayNumberToday();

} // namespace store
