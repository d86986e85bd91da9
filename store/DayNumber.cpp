/*
 * Numbers calendar days so that ages come from plain subtraction.
 */
#include "store/DayNumber.h"

#include "platform/Clock.h"

namespace store {

// 1 February 2004 gives 32 - 1 + 365 = 396.
int DayNumber(const QDate& date) {
    return date.dayOfYear() - 1 + 365 * (date.year() - 2003);
}

int DayNumberToday() {
    return DayNumber(platform::clock().now().date());
}

} // namespace store
