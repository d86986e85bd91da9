// The scheduler on a real window, its minutes counted by the timer double.
#include "engine/PickupScheduler.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/RefusingPort.h"

using testing_support::MainWindowFixture;

namespace {

// Drives the scheduler by advancing the fake timer a minute at a time and reads the result from
// nPickupCount, the tray tips and the scheduler panel. The fixture claims the profile, picks the
// five-minute interval and switches the scheduler on. Tests then set nPickupCount by hand to start
// near the point of interest. A tick that counts raises it by one, and a pickup starts once it
// exceeds the interval and puts it back to 0.
class PickupScheduler : public MainWindowFixture {
protected:
    PickupScheduler() {
        w.lProfile.setCaption(QStringLiteral("Fresh"));
        w.Initalise();
        EXPECT_EQ(w.RunningCopy.claim(program.path(), QStringLiteral("Fresh")),
                  core::SingleInstance::Claim::Claimed);
        w.PCboRun[0].setListIndex(0); // "5 Minutes"
        w.PAct[0].setValue(platform::controls::CheckBox::Checked);
        // Set last, as choosing an interval or ticking the box forces a tick of its own, which
        // would move the count and leave tips behind.
        w.nPickupCount = -1;
        tray.tips.clear();
    }
    // Gives back the constructor's claim while the window still exists: the base class is torn
    // down after this body.
    ~PickupScheduler() override { w.RunningCopy.release(); }

    void minute() { timers.advance(60000); }
    QString panel() const { return w.SchedulerPanel.text(); }
    QString panelTip() const { return w.SchedulerPanel.widget()->toolTip(); }

    const QString completed = QStringLiteral("Mail pickup completed");
};

// The tip expected with n minutes to go; next(1) ends in "minute", next(6) in "minutes".
QString next(int n) {
    return QStringLiteral("Vantro: \r\nNext pickup in %1 minute%2").arg(n).arg(n == 1 ? "" : "s");
}

} // namespace

TEST_F(PickupScheduler, FiveMinutesCountDownAndTheSeventhTickCollects) {
    for (int tick = 0; tick < 7; ++tick)
        minute();
    // The minutes shown are interval - count + 1. From -1 the first tick makes the count 0 and
    // shows 5 - 0 + 1 = 6; the sixth makes it 5 and shows 1. The seventh reaches 6, which exceeds
    // 5, and adds the last two tips.
    EXPECT_EQ(tray.tips, QStringList({next(6), next(5), next(4), next(3), next(2), next(1),
                                      "Vantro: \r\nPicking up mail", completed}));
    EXPECT_EQ(w.nPickupCount, 0);
    EXPECT_EQ(panel(), completed);
    EXPECT_EQ(panelTip(), "Scheduler is ON");
    EXPECT_EQ(w.mnuIconScheduleOnOff.caption(), "Turn Scheduler Off");
    // After a pickup the count goes on from 0, not -1, so the next tick shows 5 and not 6.
    minute();
    EXPECT_EQ(tray.tip, next(5));
    EXPECT_EQ(panel(), " Next pickup in 5 minutes");
}

TEST_F(PickupScheduler, TicksWhileAnotherRunHoldsTheGuardChangeNothing) {
    minute();
    // At 5 the next tick that counts would start a pickup, so one slipping past the guard could
    // not go unnoticed.
    w.nPickupCount = 5;
    {
        const auto send = w.engineState.runGuard.tryClaim(engine::RunKind::Send, w);
        for (int tick = 0; tick < 3; ++tick)
            minute();
        EXPECT_EQ(w.nPickupCount, 5);
        EXPECT_EQ(tray.tips, QStringList{next(6)});
        w.bBusy = true;
    }
    minute(); // bBusy alone still holds the tick back
    EXPECT_EQ(w.nPickupCount, 5);
    w.bBusy = false;
    minute();
    EXPECT_EQ(tray.tip, completed);
}

TEST_F(PickupScheduler, NoIntervalLeavesEverythingAsItWas) {
    minute();
    w.PCboRun[0].setListIndex(-1);
    // Read after the interval is cleared, so that the ten ticks are measured by themselves.
    const long count = w.nPickupCount;
    for (int tick = 0; tick < 10; ++tick)
        minute();
    EXPECT_EQ(w.nPickupCount, count);
    EXPECT_EQ(tray.tips, QStringList{next(6)});
}

TEST_F(PickupScheduler, OffKeepsTheCountAndOnGoesOnFromIt) {
    w.nPickupCount = 3;
    w.PAct[0].setValue(platform::controls::CheckBox::Unchecked);
    // The forced tick does not count while off: the count is one lower.
    EXPECT_EQ(w.nPickupCount, 2);
    minute();
    minute();
    EXPECT_EQ(w.nPickupCount, 2);
    EXPECT_EQ(tray.tip, "Vantro: \r\nScheduler Off");
    EXPECT_EQ(panel(), " Scheduler Off");
    EXPECT_EQ(panelTip(), "Scheduler is OFF");
    EXPECT_EQ(w.mnuIconScheduleOnOff.caption(), "Turn Scheduler On");

    w.nPickupCount = 3;
    w.PAct[0].setValue(platform::controls::CheckBox::Checked);
    EXPECT_EQ(w.nPickupCount, 3);
    EXPECT_EQ(tray.tip, next(3)); // 5 - 3 + 1
}

TEST_F(PickupScheduler, ShorterIntervalReachedStartsThePickupAtOnce) {
    w.PCboRun[0].setListIndex(3); // "30 Minutes"
    // A count of 30 does not exceed 30, so nothing is due until the interval drops to 5.
    w.nPickupCount = 30;
    tray.tips.clear();
    w.PCboRun[0].setListIndex(0);
    EXPECT_EQ(tray.tips, QStringList({"Vantro: \r\nPicking up mail", completed}));
    EXPECT_EQ(w.nPickupCount, 0);
}

TEST_F(PickupScheduler, PanelDoubleClickAsksOnPanelTwoOnly) {
    using platform::controls::CheckBox;
    w.sbStatusBar_PanelDblClick(w.StatusPanel);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Answers are used up in order. "No" leaves the scheduler on, so the second question is again
    // about turning it off; the third asks to turn it on.
    dialogs.messageAnswers = {platform::vbNo, platform::vbYes, platform::vbYes};
    w.sbStatusBar_PanelDblClick(w.SchedulerPanel);
    EXPECT_EQ(w.PAct[0].value(), CheckBox::Checked);
    w.sbStatusBar_PanelDblClick(w.SchedulerPanel);
    EXPECT_EQ(w.PAct[0].value(), CheckBox::Unchecked);
    EXPECT_EQ(w.mnuIconScheduleOnOff.caption(), "Turn Scheduler On");
    w.sbStatusBar_PanelDblClick(w.SchedulerPanel);
    EXPECT_EQ(w.PAct[0].value(), CheckBox::Checked);
    EXPECT_EQ(dialogs.messages(), QStringList({"Turn the Scheduler OFF?", "Turn the Scheduler OFF?",
                                               "Turn the Scheduler ON?"}));
}

TEST_F(PickupScheduler, TrayItemFollowsAndSwitchesTheScheduler) {
    using platform::controls::CheckBox;
    minute();
    EXPECT_EQ(w.mnuIconScheduleOnOff.caption(), "Turn Scheduler Off");
    w.mnuIconScheduleOnOff_Click();
    EXPECT_EQ(w.PAct[0].value(), CheckBox::Unchecked);
    EXPECT_EQ(w.mnuIconScheduleOnOff.caption(), "Turn Scheduler On");
    w.mnuIconScheduleOnOff_Click();
    EXPECT_EQ(w.PAct[0].value(), CheckBox::Checked);
    EXPECT_EQ(w.mnuIconScheduleOnOff.caption(), "Turn Scheduler Off");
}

TEST_F(PickupScheduler, CopyRefusedByTheSingleInstanceCheckNeverPicksUp) {
    using platform::controls::CheckBox;
    auto second = makeWindow();
    second->lProfile.setCaption(QStringLiteral("Fresh"));
    second->Initalise();
    second->PCboRun[0].setListIndex(0);
    second->PAct[0].setValue(CheckBox::Checked);
    second->nPickupCount = 5; // due at its next tick
    second->Timer3_Timer();   // refused: the first window holds the profile
    ASSERT_EQ(dialogs.messages().size(), 1);
    tray.tips.clear();
    // Five ticks bring the first window from -1 to 4, short of the 6 that starts a pickup. A
    // pickup tip could therefore come only from the second window.
    for (int tick = 0; tick < 5; ++tick)
        minute(); // the first window counts from -1 and is not due yet
    second->mnuFileCollectAll_Click();
    second->mnuIconSendRecieve_Click();
    EXPECT_EQ(second->nPickupCount, 5);
    EXPECT_FALSE(tray.tips.contains("Vantro: \r\nPicking up mail"));
    EXPECT_FALSE(tray.tips.contains(completed));
}

namespace {

using WindowsAsMetCollectAll = PickupScheduler;

} // namespace

TEST_F(WindowsAsMetCollectAll, APassWhosePickupsFailSaysWhichFailed) {
    testing_support::RefusingPort refusing;
    program.write("profiles/Fresh/Fresh.prl", "on,a@x.test\r\n,off@x.test\r\non,b@x.test\r\n");
    // All three mailboxes point at the refusing port. The one whose line in the list starts with
    // an empty field would be named among the failures too if it were tried.
    for (const char* mailbox : {"a@x.test", "off@x.test", "b@x.test"})
        program.write(QStringLiteral("profiles/Fresh/%1/comms.mhd").arg(mailbox),
                      QStringLiteral("127.0.0.1,u,pw,s,0,%1\r\n").arg(refusing.port()).toUtf8());
    w.Initalise2();
    w.mnuFileCollectAll_Click();
    // The failure of the first mailbox does not end the pass: the last one is tried as well, and
    // both are named in list order.
    EXPECT_EQ(tray.tip, "Mail pickup failed: a@x.test, b@x.test");
    EXPECT_EQ(panel(), "Mail pickup failed: a@x.test, b@x.test");
}
