/*
 * Turns dotted version text, the build's own VANTRO_VERSION included, into four numbers.
 */
#include "platform/ProgramVersion.h"

#include <QStringList>

namespace platform {

ProgramVersion parseProgramVersion(const QString& text) {
    const QStringList parts = text.split(u'.');
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    // Parts past the fourth are ignored: "1.2.3.4.5" gives {1, 2, 3, 4}.
    return {part(0), part(1), part(2), part(3)};
}

ProgramVersion programVersion() {
    return parseProgramVersion(QStringLiteral(VANTRO_VERSION));
}

} // namespace platform
