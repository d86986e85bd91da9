/*
 * Rounds before the range test, so "32767.4" passes as 32767, while "0.5" rounds to 0 and gives
 * "80".
 */
#include "options/SquashLength.h"

#include "core/Module1.h"

#include <cmath>

namespace options {

QString SquashLengthText(const QString& text) {
    const core::Number number = core::ToNumber(text);
    const double rounded = std::nearbyint(number.orZero());
    if (rounded < 1 || rounded > 32767) return QStringLiteral("80");
    return QString::number(static_cast<int>(rounded));
}

} // namespace options
