#pragma once
// How long the window's thread went at most without taking its events: a timer ticks on it
// every 10 ms from the watch's start, and the longest gap between ticks is what a user's input
// waited at worst.
//
// A gap counts the time the thread was held (HeldStopwatch): the time it ran or was blocked,
// not the time it waited for a CPU that other processes had, nor the time a helper it was blocked
// on (the page engine's processes as they start) waited for one. So a busy machine does not make
// a free window look held, while a window's thread that computes or waits on something for long
// is caught whatever the load.

#include "tests/support/HeldStopwatch.h"
#include "tests/support/WaitFor.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace testing_support {

class StallWatch {
public:
    // Watches the thread that makes it.
    StallWatch() {
        held_.start();
        onTheClock_.start();
        ticks_.setInterval(10);
        QObject::connect(&ticks_, &QTimer::timeout, [this] { tick(); });
        ticks_.start();
    }

    // The longest gap in milliseconds up to now, less the time the thread waited for a CPU in
    // it: what is held right now counts as well, for an event posted now is taken once the
    // thread is free again. Read on the watched thread.
    qint64 longest() {
        bool taken = false;
        QTimer::singleShot(0, [&taken] { taken = true; });
        EXPECT_TRUE(QTest::qWaitFor([&taken] { return taken; }, kBackstopMs));
        tick();
        return longest_;
    }

    // The longest gap on the wall clock, the waits for a CPU included: for reports only.
    qint64 longestOnTheClock() const { return longestOnTheClock_; }

private:
    void tick() {
        longest_ = std::max(longest_, held_.restart());
        longestOnTheClock_ = std::max(longestOnTheClock_, onTheClock_.restart());
    }

    HeldStopwatch held_;
    QElapsedTimer onTheClock_;
    QTimer ticks_;
    qint64 longest_ = 0;
    qint64 longestOnTheClock_ = 0;
};

} // namespace testing_support
