#include "platform/StopSignals.h"
#include "tests/support/WaitFor.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using platform::StopSignals;

namespace {

// What the README promises: a stop the program is too busy to take ends it after three seconds.
constexpr qint64 kReadmeGrace = 3000;

} // namespace

TEST(ShutdownSignals, TermAndIntArriveOnTheEventLoopNotInTheHandler) {
    for (int signalNumber : {SIGTERM, SIGINT}) {
        StopSignals stops;
        ASSERT_TRUE(stops.installed());
        QSignalSpy spy(&stops, &StopSignals::stopRequested);
        ASSERT_EQ(std::raise(signalNumber), 0);
        // Nothing ran inside the handler: the stop waits for the loop.
        EXPECT_TRUE(spy.isEmpty());
        ASSERT_TRUE(spy.wait(testing_support::kBackstopMs));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.takeFirst()[0].toInt(), signalNumber);
    }
}

TEST(ShutdownSignals, AStopTheBusyLoopDoesNotTakeEndsTheProcessAfterItsGraceAndSoDoesASecond) {
    const struct {
        const char* what;
        std::vector<int> sent;
        bool firstTaken; // the loop took the first stop and its shutdown holds the thread
        int exitCode;
    } cases[] = {
        {"one stop", {SIGTERM}, false, 128 + SIGTERM},
        {"a second stop before the first is taken", {SIGTERM, SIGINT}, false, 128 + SIGTERM},
        {"a second stop during a held shutdown", {SIGTERM, SIGINT}, true, 128 + SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer took;
        took.start();
        // The thread of the loop stays busy and never looks at its events (again).
        EXPECT_EXIT(
            {
                StopSignals stops;
                QSignalSpy spy(&stops, &StopSignals::stopRequested);
                for (size_t k = 0; k < c.sent.size(); ++k) {
                    if (k == 1 && c.firstTaken && !spy.wait(testing_support::kBackstopMs))
                        std::exit(1);
                    std::raise(c.sent[k]);
                }
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < 60000) {
                }
                std::fputs("still running", stderr);
            },
            testing::ExitedWithCode(c.exitCode), "^$");
        EXPECT_GE(took.elapsed(), kReadmeGrace);
        EXPECT_LT(took.elapsed(), kReadmeGrace + 10000);
    }
}

// A desktop may send its stop twice: the second must not cut short the shutdown that is saving
// what the user made.
TEST(ShutdownSignals, TwoStopsInARowReachTheLoopOnceAndLeaveItsShutdownToFinish) {
    EXPECT_EXIT(
        {
            StopSignals stops;
            QSignalSpy spy(&stops, &StopSignals::stopRequested);
            std::raise(SIGTERM);
            std::raise(SIGTERM);
            if (!spy.wait(testing_support::kBackstopMs)) std::exit(1);
            // The shutdown takes a while, within its grace, and ends the process itself.
            QElapsedTimer shutdown;
            shutdown.start();
            while (shutdown.elapsed() < kReadmeGrace / 3) {
            }
            std::exit(spy.count() == 1 ? 7 : 2);
        },
        testing::ExitedWithCode(7), "^$");
}

TEST(ShutdownSignals, TheirEndPutsTheDefaultHandlingBack) {
    {
        StopSignals stops;
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(now.sa_handler, SIG_DFL);
    }
    for (int signalNumber : {SIGTERM, SIGINT}) {
        struct sigaction now {};
        sigaction(signalNumber, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signalNumber;
    }
}
