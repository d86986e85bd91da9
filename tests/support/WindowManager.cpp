/*
 * Starts openbox, then queries the X root window through xprop repeatedly until a window manager
 * has announced itself, openbox has ended or the wait runs out.
 */
#include "tests/support/WindowManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QFile>

namespace testing_support {

bool WindowManager::start(const QString& logFile) {
    if (!process_.start(QStringLiteral("openbox"), {}, logFile)) return false;
    const QString answer = logFile + QStringLiteral(".check");
    bool managing = false;
    waitFor([&] {
        // Ending the wait here leaves managing false, so an early exit makes start fail without
        // using up the time limit.
        if (!process_.running()) return true;
        QFile::remove(answer);
        ChildProcess::run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}, answer);
        managing = readBytes(answer).contains("window id");
        return managing;
    });
    QFile::remove(answer);
    return managing && process_.running();
}

} // namespace testing_support
