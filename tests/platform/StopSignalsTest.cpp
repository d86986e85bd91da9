#include "platform/StopSignals.h"

#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

using platform::StopSignals;

TEST(ShutdownSignals, TermAndIntArriveOnTheEventLoopNotInTheHandler) {
    StopSignals stops;
    ASSERT_TRUE(stops.installed());
    QSignalSpy spy(&stops, &StopSignals::stopRequested);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGINT), 0);
    // Nothing ran inside the handlers: the stops wait for the loop.
    EXPECT_EQ(spy.count(), 0);
    while (spy.count() < 2)
        ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy[0][0].toInt(), SIGTERM);
    EXPECT_EQ(spy[1][0].toInt(), SIGINT);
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
