// Hiding to the tray and coming back: the Hide button, the tray option after start-up, the
// icon's menu and "Show Vantro".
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

namespace {

// A desktop with no tray: the window is minimised wherever it would hide to the tray, so the
// taskbar brings it back; the icon's state is kept as with a tray.
class TrayWithoutTray : public TrayIcon {
protected:
    void SetUp() override {
        tray.available = false;
        TrayIcon::SetUp();
    }

    void expectMinimisedThenRestorable() {
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isMinimized());
        EXPECT_TRUE(tray.visible);
        EXPECT_EQ(width(), 13500) << "minimised at its size, not the design size";
        w.showNormal(); // the user restores it from the taskbar
        EXPECT_FALSE(w.isMinimized());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(tray.visible);
        EXPECT_EQ(width(), 13500);
        EXPECT_EQ(height(), 8250);
    }
};

} // namespace

TEST_F(TrayWithoutTray, HideMinimisesTheWindow) {
    w.Command10_Click();
    expectMinimisedThenRestorable();
    // Hidden again, it comes back through the icon's "Show" just the same.
    w.Command10_Click();
    w.mnuIconHide_Click();
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(tray.visible);
}

TEST_F(TrayWithoutTray, TickingTheOptionMinimisesTheWindow) {
    dialogs.messageAnswers = {platform::vbYes};
    tick(true);
    expectMinimisedThenRestorable();
}

TEST_F(TrayWithoutTray, AStartWithTheOptionStoredMinimisesTheWindow) {
    // "No" keeps the window up now; the option is stored and the next start uses it.
    dialogs.messageAnswers = {platform::vbNo};
    tick(true);
    EXPECT_FALSE(w.isMinimized());
    w.Apply();
    ASSERT_TRUE(program.read("profiles/Default/Default.prf").contains("PShowInTray,0,1\r\n"));

    auto next = makeWindow();
    next->Form_Load();
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(next->isMinimized());
    EXPECT_TRUE(tray.visible);
    next->showNormal();
    EXPECT_FALSE(next->isMinimized());
    EXPECT_FALSE(tray.visible);
    EXPECT_EQ(mainwindow::windowWidthTwips(*next), 13500);
    mainwindow::CloseSplash();
}
