/*
 * Turns typed text into the decimal text of a usable port.
 */
#include "mailboxes/PortNumber.h"

#include "core/Module1.h"

namespace mailboxes {

QString NormalisePort(const QString& text, int fallback) {
    const core::Number number = core::ToNumber(text);
    // Tested before rounding: 65535.4 becomes 65535, while 0.4 and 65535.6 give the fallback.
    if (!number.isNumber || number.value < 0.5 || number.value >= 65535.5)
        return QString::number(fallback);
    return QString::number(number.toInteger());
}

} // namespace mailboxes
