#include "mainwindow/frmHot.h"
#include "platform/Twips.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeTimers.h"

#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using mainwindow::frmHot;
using platform::ScopedService;
using testing_support::FakeSettingsStore;
using testing_support::FakeTimers;

namespace {

class ProgressWindow : public testing::Test {
protected:
    // The stored place, in twips, of the window's left and top edges.
    QString stored(const char* key) { return store.values.value({"Settings", key}); }
    QPoint placeOf(int leftTwips, int topTwips) {
        return {platform::twipsToPixels(leftTwips), platform::twipsToPixels(topTwips)};
    }

    FakeTimers timers;
    FakeSettingsStore store;
    ScopedService<platform::TimerService> useTimers{timers};
    ScopedService<platform::SettingsStore> useStore{store};
    bool StopMail = false;
    QWidget main;
    frmHot hot{StopMail, &main};
};

} // namespace

TEST_F(ProgressWindow, OpensInItsDesignStateAtItsStoredPlace) {
    main.show();
    hot.Open();
    EXPECT_TRUE(hot.IsShown());
    EXPECT_EQ(hot.windowTitle(), " Vantro: Send / Receive Mail");
    EXPECT_TRUE(hot.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(hot.lblStatus.caption(), "Connecting...");
    EXPECT_EQ(hot.pBar->maximum(), 1000);
    EXPECT_EQ(hot.pBar->value(), 0);
    EXPECT_FALSE(hot.Command3.visible()); // the main window is on screen
    EXPECT_EQ(hot.pos(), placeOf(1000, 1000));
    hot.close();

    store.values[{"Settings", "HotLeft"}] = "3000";
    store.values[{"Settings", "HotTop"}] = "1500";
    main.hide(); // in the tray
    hot.Open();
    EXPECT_EQ(hot.pos(), placeOf(3000, 1500));
    EXPECT_TRUE(hot.Command3.visible());
    EXPECT_EQ(hot.Command3.caption(), "Show Program");
}

TEST_F(ProgressWindow, EnterAbortsTheRunAndTheWindowClosesTwoSecondsLater) {
    hot.Open();
    hot.move(placeOf(2400, 600));
    QTest::keyClick(&hot, Qt::Key_Return);
    EXPECT_TRUE(StopMail);
    timers.advance(1999);
    EXPECT_TRUE(hot.IsShown());
    timers.advance(1);
    EXPECT_FALSE(hot.IsShown());
    EXPECT_EQ(stored("HotLeft"), "2400");
    EXPECT_EQ(stored("HotTop"), "600");
    EXPECT_EQ(timers.running(), 0);
}

TEST_F(ProgressWindow, HideMeClosesAtOnceAndNothingReopensIt) {
    hot.Open();
    hot.move(placeOf(1500, 1500));
    hot.Command2.click();
    EXPECT_FALSE(hot.IsShown());
    EXPECT_FALSE(StopMail);
    EXPECT_EQ(stored("HotLeft"), "1500");

    // The run goes on: its texts and its end leave the closed window closed.
    hot.SetStatus("Checking message 1 of 2");
    hot.CloseLater();
    EXPECT_EQ(timers.running(), 0);
    timers.advance(5000);
    EXPECT_FALSE(hot.IsShown());
    EXPECT_EQ(hot.lblStatus.caption(), "Connecting...");
}

TEST_F(ProgressWindow, ShowProgramShowsAndHidesTheMainWindow) {
    hot.Open();
    ASSERT_TRUE(hot.Command3.visible());
    hot.Command3.click();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(hot.Command3.caption(), "Hide Program");
    hot.Command3.click();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(hot.Command3.caption(), "Show Program");
    EXPECT_TRUE(hot.IsShown());
}

TEST_F(ProgressWindow, OpeningForTheNextMailboxCancelsTheCloseOfTheLast) {
    hot.Open();
    hot.SetStatus("Download complete: 1 checked, 1 new messages downloaded");
    hot.pBar->setValue(1000);
    hot.CloseLater(); // end of the first mailbox's pickup
    timers.advance(1000);
    hot.Open(); // the next mailbox, within the 2 seconds
    EXPECT_EQ(hot.lblStatus.caption(), "Connecting...");
    EXPECT_EQ(hot.pBar->value(), 0);
    timers.advance(5000);
    EXPECT_TRUE(hot.IsShown());
    hot.CloseLater(); // the end of that pickup closes it as usual
    timers.advance(2000);
    EXPECT_FALSE(hot.IsShown());
}

TEST_F(ProgressWindow, StatusAndPlaceCarryOverOnlyAsTheyShould) {
    hot.SetStatus("not open yet");
    EXPECT_FALSE(hot.IsShown());
    hot.Open();
    hot.SetStatus("Reading Mail Headers for: ann@x.org");
    EXPECT_EQ(hot.lblStatus.caption(), "Reading Mail Headers for: ann@x.org");

    // Escape is no way out: the window has no Cancel.
    QTest::keyClick(&hot, Qt::Key_Escape);
    EXPECT_TRUE(hot.IsShown());

    // Moved during a run, it comes back at the new place next time.
    hot.move(placeOf(4500, 300));
    hot.CloseLater();
    timers.advance(2000);
    hot.Open();
    EXPECT_EQ(hot.pos(), placeOf(4500, 300));
}

TEST_F(ProgressWindow, AStoredPlaceOffTheScreenIsBroughtOntoIt) {
    // As stored on a screen that is no longer there, or damaged: the window and its Abort
    // button must be where the user can reach them.
    const QRect screen = hot.screen()->availableGeometry();
    const int pastRight = platform::pixelsToTwips(screen.right() + 200);
    const int pastBottom = platform::pixelsToTwips(screen.bottom() + 200);
    struct Case {
        QString left, top;
    };
    for (const Case& c :
         {Case{QString::number(pastRight), "1000"}, Case{"1000", QString::number(pastBottom)},
          Case{"-30000", "-30000"}, Case{"99999999999", "99999999999"}}) {
        store.values[{"Settings", "HotLeft"}] = c.left;
        store.values[{"Settings", "HotTop"}] = c.top;
        hot.Open();
        EXPECT_TRUE(screen.contains(hot.frameGeometry())) << qPrintable(c.left + "," + c.top);
        hot.close();
    }
}
