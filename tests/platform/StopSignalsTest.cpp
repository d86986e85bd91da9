#include "platform/StopSignals.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

using platform::StopSignals;

TEST(ShutdownSignals, TermAndIntArriveOnTheEventLoopNotInTheHandler) {
    StopSignals stops;
    ASSERT_TRUE(stops.installed());
    QSignalSpy spy(&stops, &StopSignals::stopRequested);
    for (int signalNumber : {SIGTERM, SIGINT}) {
        ASSERT_EQ(std::raise(signalNumber), 0);
        // Nothing ran inside the handler: the stop waits for the loop.
        EXPECT_TRUE(spy.isEmpty());
        ASSERT_TRUE(spy.wait(5000));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.takeFirst()[0].toInt(), signalNumber);
    }
}

TEST(ShutdownSignals, AStopTheBusyLoopDoesNotTakeEndsTheProcessAfterItsGraceASecondAtOnce) {
    const struct {
        const char* what;
        std::vector<int> sent;
        int exitCode;
        qint64 atLeast, below; // milliseconds
    } cases[] = {
        {"one stop",
         {SIGTERM},
         128 + SIGTERM,
         StopSignals::kGraceMilliseconds,
         StopSignals::kGraceMilliseconds + 10000},
        {"a second stop", {SIGTERM, SIGINT}, 128 + SIGINT, 0, StopSignals::kGraceMilliseconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer took;
        took.start();
        // The thread of the loop stays busy and never looks at its events.
        EXPECT_EXIT(
            {
                StopSignals stops;
                for (int signalNumber : c.sent)
                    std::raise(signalNumber);
                QElapsedTimer busy;
                busy.start();
                while (busy.elapsed() < 60000) {
                }
                std::fputs("still running", stderr);
            },
            testing::ExitedWithCode(c.exitCode), "^$");
        EXPECT_GE(took.elapsed(), c.atLeast);
        EXPECT_LT(took.elapsed(), c.below);
    }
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
