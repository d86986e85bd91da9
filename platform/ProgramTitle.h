#pragma once
#include <QString>

namespace platform {
// The program title: the default title of message and input boxes, and the name under which
// the per-user settings store keeps its values.
inline QString programTitle() {
    return QStringLiteral("Vantro");
}
} // namespace platform
