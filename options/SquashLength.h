#pragma once
// The length box of the squasher dialog: what its text becomes when it loses the focus and
// before it is saved.

#include <QString>

namespace options {

// The number in `text` (only digits, "." and "-" count, as ToNumber reads it) rounded to a
// whole number of characters, halves to the even neighbour as the pickup rounds; "80" when
// nothing usable is left or the number is below 1 or above 32767. "120abc" gives "120", "0.6"
// gives "1".
QString SquashLengthText(const QString& text);

} // namespace options
