#pragma once
// How long the window's thread went at most without taking its events: a timer ticks on it
// every 10 ms from the watch's start, and the longest gap between ticks is what a user's input
// waited at worst.
//
// A gap counts only the time the thread ran or was blocked (on a lock, a pipe, a sleep, another
// process), not the time it was ready but waiting for a CPU that other processes had: the
// kernel's scheduler statistics of the thread (/proc/thread-self/schedstat, its second field is
// the time spent waiting on a run queue) are read at each tick and that wait is taken off the
// gap. So a busy machine does not make a free window look held, while a window's thread that
// computes or waits on something for long is caught whatever the load. The thread's CPU time
// alone would miss a thread blocked in a wait, which holds the window just as well.

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace testing_support {

// Nanoseconds the calling thread has spent ready to run but waiting for a CPU, since it started.
inline long long runQueueWaitNs() {
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file) return 0; // without the statistics every gap counts whole, as on the wall clock
    unsigned long long ran = 0, waited = 0;
    const int read = std::fscanf(file, "%llu %llu", &ran, &waited);
    std::fclose(file);
    return read == 2 ? static_cast<long long>(waited) : 0;
}

class StallWatch {
public:
    StallWatch() {
        since_.start();
        waitedNs_ = runQueueWaitNs();
        ticks_.setInterval(10);
        QObject::connect(&ticks_, &QTimer::timeout, [this] { tick(); });
        ticks_.start();
    }

    // The longest gap in milliseconds, up to now, less the time the thread waited for a CPU in
    // it: what is held right now counts as well, for an event posted now is taken once the
    // thread is free again.
    qint64 longest() {
        bool taken = false;
        QTimer::singleShot(0, [&taken] { taken = true; });
        EXPECT_TRUE(QTest::qWaitFor([&taken] { return taken; }, 60000));
        tick();
        return longest_;
    }

    // The longest gap on the wall clock, the waits for a CPU included: for reports only.
    qint64 longestOnTheClock() const { return longestOnTheClock_; }

private:
    void tick() {
        const qint64 gapMs = since_.restart();
        const long long waitedNs = runQueueWaitNs();
        const qint64 waitedMs = (waitedNs - waitedNs_) / 1000000;
        waitedNs_ = waitedNs;
        longestOnTheClock_ = std::max(longestOnTheClock_, gapMs);
        longest_ = std::max(longest_, std::max<qint64>(0, gapMs - waitedMs));
    }

    QElapsedTimer since_;
    QTimer ticks_;
    long long waitedNs_ = 0;
    qint64 longest_ = 0;
    qint64 longestOnTheClock_ = 0;
};

} // namespace testing_support
