#pragma once
// Waiting for a condition outside Qt's event loop (a child process, a file another process
// writes).

#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace testing_support {

// Waits for `condition`, checking it every 20 ms, for at most 30 seconds.
inline bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace testing_support
