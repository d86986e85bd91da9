// The small services: connection, twips, event pump and program end.
#include "platform/EventPump.h"
#include "platform/Online.h"
#include "platform/ProgramEnd.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

TEST(Online, TheMachineIsAlwaysOnlineAndDiallingSucceeds) {
    Online& real = defaultService<Online>();
    EXPECT_TRUE(real.isOnline());
    EXPECT_TRUE(real.dial());
    real.hangUp();
    EXPECT_TRUE(real.isOnline());
}

TEST(Twips, RoundTripAt96Dpi) {
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    EXPECT_EQ(twipsToPixels(12000, 96), 800);
    EXPECT_EQ(twipsToPixels(7635, 96), 509);
    EXPECT_EQ(pixelsToTwips(1, 96), 15);
    for (int pixels = -50; pixels <= 5000; ++pixels)
        ASSERT_EQ(twipsToPixels(pixelsToTwips(pixels, 96), 96), pixels) << pixels;
    for (int twips = 0; twips <= 30000; twips += 15)
        ASSERT_EQ(pixelsToTwips(twipsToPixels(twips, 96), 96), twips) << twips;
}

TEST(Twips, PixelsRoundTripAtOtherDpi) {
    for (double dpi : {72.0, 110.0, 120.0, 144.0, 192.0}) {
        EXPECT_EQ(twipsToPixels(kTwipsPerInch, dpi), int(dpi));
        for (int pixels = 0; pixels <= 3000; ++pixels)
            ASSERT_EQ(twipsToPixels(pixelsToTwips(pixels, dpi), dpi), pixels) << dpi;
    }
}

TEST(Twips, WithoutAScreenTheDpiIs96) {
    EXPECT_EQ(screenDpi(), 96.0);
    EXPECT_EQ(twipsToPixels(3000), 200);
}

TEST(EventPump, RunsWhatIsWaitingAndReturns) {
    int ran = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ++ran; }, Qt::QueuedConnection);
    QTimer::singleShot(0, [&] { ++ran; });
    defaultService<EventPump>().pump();
    EXPECT_EQ(ran, 2);
}

// The page engine posts each step of its work from the last: a page needs the chain to run on.
TEST(EventPump, RunsWhatTheWaitingEventsPostInTurnButNoEndlessChain) {
    int chained = 0;
    std::function<void()> step = [&] {
        if (++chained < 5)
            QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
    defaultService<EventPump>().pump();
    EXPECT_EQ(chained, 5);

    bool endless = true;
    std::function<void()> again = [&] {
        if (endless)
            QMetaObject::invokeMethod(QCoreApplication::instance(), again, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), again, Qt::QueuedConnection);
    defaultService<EventPump>().pump(); // returns
    endless = false;
    QCoreApplication::processEvents();
}

// A transfer reports its progress hundreds of times a second, and a pass of the event loop for
// each report cost the window thread more than the transfer: a paced call within the gap after
// the last pass lets nothing through, one after the gap lets through what waits.
TEST(EventPump, APacedCallWithinTheGapLetsNothingThroughOneAfterItDoes) {
    EventPump& events = defaultService<EventPump>();
    int ran = 0;
    const auto post = [&] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { ++ran; }, Qt::QueuedConnection);
    };
    bool judged = false;
    // A busy machine may hold this thread past the gap between the two calls; then it is tried
    // again, as that pair says nothing.
    for (int attempt = 0; attempt < 50 && !judged; ++attempt) {
        // Started before the pump's own count: within the gap here is within it there too.
        QElapsedTimer since;
        since.start();
        events.pump();
        post();
        events.pumpNowAndThen();
        if (since.elapsed() < kPumpGapMs) {
            EXPECT_EQ(ran, 0);
            judged = true;
        }
        events.pump();
        ran = 0;
    }
    EXPECT_TRUE(judged);

    post();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() <= kPumpGapMs)
        QThread::msleep(1);
    events.pumpNowAndThen();
    EXPECT_EQ(ran, 1);
}

TEST(ProgramEnd, EndsTheProcessAtOnceWithItsCode) {
    EXPECT_EXIT(
        {
            defaultService<ProgramEnd>().end(3);
            std::fputs("still running", stderr);
        },
        testing::ExitedWithCode(3), "^$");
}
