// The real timer service: a tick never comes before its interval has passed. Qt's default
// timers may fire up to a twentieth of their interval early, so a progress window meant to
// close 2 s after a run could close 100 ms sooner, and a scheduler tick come 3 s before its
// minute was up.
#include "platform/TimerService.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace testing_support;

namespace {

TEST(TimerService, NoTickComesBeforeItsInterval) {
    // Counts started at different moments meet the rounding of coarse timers at different
    // phases: some of them would fire early.
    constexpr int kCounts = 20;
    constexpr int kIntervalMs = 400;
    struct Count {
        std::unique_ptr<platform::TimerCount> count;
        QElapsedTimer started;
        qint64 firstTick = -1;
    };
    std::vector<Count> counts(kCounts);
    for (int i = 0; i < kCounts; ++i) {
        Count& c = counts[i];
        c.count = platform::defaultService<platform::TimerService>().create([&c] {
            if (c.firstTick < 0) c.firstTick = c.started.elapsed();
            c.count->stop();
        });
        c.started.start();
        c.count->start(kIntervalMs);
        // A few milliseconds apart, so their phases differ.
        QElapsedTimer apart;
        apart.start();
        while (apart.elapsed() < 3)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        for (const Count& c : counts)
            if (c.firstTick < 0) return false;
        return true;
    }));
    for (int i = 0; i < kCounts; ++i)
        EXPECT_GE(counts[i].firstTick, kIntervalMs) << "count " << i;
}

} // namespace
