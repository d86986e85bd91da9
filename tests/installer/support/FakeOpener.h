#pragma once
// The desktop opener for tests: records every target and opens nothing.

#include "installer/DesktopOpener.h"

#include <QStringList>

namespace installer_testing {

class FakeOpener : public installer::DesktopOpener {
public:
    bool open(const QString& target) override {
        opened.append(target);
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};

} // namespace installer_testing
