#include "core/LayoutSettings.h"

#include "platform/SettingsStore.h"

#include <cmath>

namespace core {

namespace {
const QString kSection = QStringLiteral("Settings");
} // namespace

std::optional<double> StoredLayoutNumber(const QString& key, double fallback) {
    // A text no one stores tells a missing value from an empty one, which is not a number.
    const QString missing = QStringLiteral("\x01");
    const QString stored = platform::settingsStore().value(kSection, key, missing);
    if (stored == missing) return fallback;
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool StoreLayoutNumber(const QString& key, double value) {
    return platform::settingsStore().setValue(kSection, key, QString::number(value, 'g', 15));
}

} // namespace core
