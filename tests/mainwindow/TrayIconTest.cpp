// Hiding to the tray and coming back: the Hide button, the tray option after start-up, the
// icon's menu and "Show Postwick".
#include "platform/Dialogs.h"
#include "tests/mainwindow/StartupFixture.h"

using platform::controls::CheckBox;
using testing_support::StartupFixture;

namespace {

class TrayIcon : public StartupFixture {
protected:
    void SetUp() override {
        storeSetting("frmPrefsForwardsWidth", "13500");
        storeSetting("frmPrefsForwardsHeight", "8250");
        designWidth = width();
        designHeight = height();
        w.Form_Load();
        w.SchedulerPanel.setText("Scheduler On: 12 minutes to go");
    }

    void tick(bool on) { w.PShowInTray[0].setValue(on ? CheckBox::Checked : CheckBox::Unchecked); }

    double designWidth = 0;
    double designHeight = 0;
};

} // namespace

TEST_F(TrayIcon, HideGoesToTheTrayAtTheDesignSizeWithTheSchedulerTextAsTip) {
    w.Command10_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(tray.visible);
    EXPECT_EQ(tray.tip, "Scheduler On: 12 minutes to go");
    EXPECT_EQ(width(), designWidth);
    EXPECT_EQ(height(), designHeight);

    // Hiding again while in the tray adds nothing.
    w.Command10_Click();
    EXPECT_TRUE(tray.visible);

    w.mnuIconHide_Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(tray.visible);
    EXPECT_EQ(width(), 13500);
    EXPECT_EQ(height(), 8250);
}

TEST_F(TrayIcon, TickingTheOptionAfterStartAsksAndNoLeavesTheWindowShown) {
    dialogs.messageAnswers = {platform::vbNo};
    tick(true);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Hide to System Tray right now?");
    EXPECT_EQ(dialogs.shown[0].style, platform::vbQuestion | platform::vbYesNo);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(tray.visible);
    EXPECT_EQ(w.PShowInTray[0].value(), CheckBox::Checked);
}

TEST_F(TrayIcon, TickingTheOptionAndYesHidesUntickingRemovesTheIconWithoutAQuestion) {
    dialogs.messageAnswers = {platform::vbYes};
    tick(true);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(tray.visible);
    EXPECT_EQ(width(), designWidth);

    tick(false);
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(tray.visible);
}

TEST_F(TrayIcon, WhileTheWindowIsDisabledTheOptionOnlyChangesTheBox) {
    w.setEnabled(false);
    tick(true);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(tray.visible);
}

TEST_F(TrayIcon, TheIconsMenuOpensOnlyWhileTheWindowIsHidden) {
    tray.requestMenu();
    EXPECT_TRUE(menus.shown.isEmpty());
    w.Command10_Click();
    tray.requestMenu();
    EXPECT_EQ(menus.shown, QStringList{"mnuIcon"});
    EXPECT_FALSE(w.isVisible()) << "the menu does not open the window by itself";
}
