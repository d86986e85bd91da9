// The small services: connection, twips, event pump and program end.
#include "platform/EventPump.h"
#include "platform/Online.h"
#include "platform/ProgramEnd.h"
#include "platform/Twips.h"

#include <QCoreApplication>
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

TEST(ProgramEnd, EndsTheProcessAtOnceWithItsCode) {
    EXPECT_EXIT(
        {
            defaultService<ProgramEnd>().end(3);
            std::fputs("still running", stderr);
        },
        testing::ExitedWithCode(3), "^$");
}
