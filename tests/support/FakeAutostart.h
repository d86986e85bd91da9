#pragma once
// Autostart double: the entries in memory, by name; `failing` makes every add and remove fail.

#include "platform/Autostart.h"

#include <QMap>

namespace testing_support {

class FakeAutostart : public platform::Autostart {
public:
    QMap<QString, QString> entries; // name -> program
    bool failing = false;

    bool add(const QString& name, const QString& program) override {
        if (failing) return false;
        entries[name] = program;
        return true;
    }
    bool remove(const QString& name) override {
        if (failing && entries.contains(name)) return false;
        entries.remove(name);
        return true;
    }
};

} // namespace testing_support
