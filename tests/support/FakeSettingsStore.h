#pragma once
// Settings-store double in memory. `writable` false makes every write fail, leaving the values.
// For a store on a real INI file, use platform::IniSettingsStore on a TempFolder file.

#include "platform/SettingsStore.h"

#include <QMap>
#include <QPair>

namespace testing_support {

class FakeSettingsStore : public platform::SettingsStore {
public:
    QMap<QPair<QString, QString>, QString> values; // (section, key) -> value
    bool writable = true;

    QString value(const QString& section, const QString& key,
                  const QString& fallback = {}) override {
        return values.value({section, key}, fallback);
    }
    bool setValue(const QString& section, const QString& key, const QString& value) override {
        if (!writable || section.isEmpty() || key.isEmpty()) return false;
        values.insert({section, key}, value);
        return true;
    }
};

} // namespace testing_support
