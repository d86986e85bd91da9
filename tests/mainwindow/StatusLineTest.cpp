/*
 * Calls UpdateStatus on the fixture's window and moves a test-controlled clock forward to check
 * that a status text disappears after 5000 ms. StatusPanel shows the text, and Timer2 is enabled
 * while a clear is still pending.
 */
#include "tests/mainwindow/MainWindowFixture.h"

using testing_support::MainWindowFixture;

namespace {
class StatusLine : public MainWindowFixture {};
} // namespace

TEST_F(StatusLine, ATextIsGoneFiveSecondsAfterItWasShown) {
    w.UpdateStatus("Checking message 1 of 3");
    EXPECT_EQ(w.StatusPanel.text(), "Checking message 1 of 3");
    EXPECT_TRUE(w.Timer2.enabled());
    // One millisecond short of the limit, so the following advance of 1 pins the clearing to
    // exactly 5000 ms.
    timers.advance(4999);
    EXPECT_EQ(w.StatusPanel.text(), "Checking message 1 of 3");
    timers.advance(1);
    EXPECT_EQ(w.StatusPanel.text(), "");
    EXPECT_FALSE(w.Timer2.enabled());
}

TEST_F(StatusLine, EachNewTextGetsItsFullFiveSeconds) {
    w.UpdateStatus("Reading Inbox Data...");
    timers.advance(3000);
    w.UpdateStatus("Checking message 2 of 3");
    // 3000 + 4999 = 7999 ms after the first text: a countdown not restarted by the second call
    // would have cleared the panel at 5000.
    timers.advance(4999);
    EXPECT_EQ(w.StatusPanel.text(), "Checking message 2 of 3");
    timers.advance(1);
    EXPECT_EQ(w.StatusPanel.text(), "");
    // Nothing more happens once the line is clear.
    timers.advance(60000);
    EXPECT_FALSE(w.Timer2.enabled());
}

TEST_F(StatusLine, TheSchedulerPanelIsLeftAlone) {
    w.SchedulerPanel.setText("Scheduler is OFF");
    w.UpdateStatus("Sending Message 1 of 1 (Subject: hello)");
    timers.advance(5000);
    EXPECT_EQ(w.SchedulerPanel.text(), "Scheduler is OFF");
    EXPECT_EQ(w.StatusPanel.text(), "");
}

TEST_F(StatusLine, TheStatusBarHasItsTwoPanels) {
    ASSERT_EQ(w.sbStatusBar.panelCount(), 2);
    EXPECT_EQ(w.sbStatusBar.panel(1), &w.StatusPanel);
    EXPECT_EQ(w.sbStatusBar.panel(2), &w.SchedulerPanel);
    EXPECT_EQ(w.StatusPanel.key(), "StatusPanel");
    EXPECT_EQ(w.SchedulerPanel.key(), "SchedulerPanel");
}
