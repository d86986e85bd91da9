#pragma once
// Waiting for something outside the test (a child program, a server) to come about.

#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace testing_support {

// How long a test waits on the wall clock at most for an outcome that comes in seconds on a
// quiet machine: far above what a busy machine takes, so that only a fault reaches it. Bounds
// on how long the code may take are measured on its own time (CpuStopwatch, HeldStopwatch).
constexpr int kBackstopMs = 120000;

// Waits for `condition`, checking it every 20 ms, for at most `ms`.
inline bool waitFor(const std::function<bool()>& condition, int ms = kBackstopMs) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace testing_support
