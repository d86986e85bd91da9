#pragma once
// A real X display for tests that must draw on one: Xvfb on a display it picks itself, stopped
// with the object.

#include "tests/support/ChildProcess.h"

#include <QString>

namespace testing_support {

class XvfbServer {
public:
    // Starts Xvfb (`size`, 24 bits) and waits until it names its display; its output goes to
    // `logFile`. False when it did not come up.
    bool start(const QString& logFile, const QString& size = QStringLiteral("1280x800"));
    // ":N" once started; empty before.
    QString display() const;

private:
    ChildProcess process_;
    QString log_;
};

} // namespace testing_support
