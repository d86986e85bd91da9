#pragma once
// How long the window's thread went at most without taking its events: a timer ticks on it
// every 10 ms from the watch's start, and the longest gap between ticks is what a user's input
// waited at worst.

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace testing_support {

class StallWatch {
public:
    StallWatch() {
        since_.start();
        ticks_.setInterval(10);
        QObject::connect(&ticks_, &QTimer::timeout, [this] { tick(); });
        ticks_.start();
    }

    // The longest gap in milliseconds, up to now: what is held right now counts as well, for an
    // event posted now is taken once the thread is free again.
    qint64 longest() {
        bool taken = false;
        QTimer::singleShot(0, [&taken] { taken = true; });
        EXPECT_TRUE(QTest::qWaitFor([&taken] { return taken; }, 60000));
        tick();
        return longest_;
    }

private:
    void tick() { longest_ = std::max(longest_, since_.restart()); }

    QElapsedTimer since_;
    QTimer ticks_;
    qint64 longest_ = 0;
};

} // namespace testing_support
