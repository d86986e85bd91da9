#include "platform/TrayIcon.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace platform;

// The offscreen platform has no tray: the icon keeps its state and signals all the same.
TEST(Tray, KeepsItsStateWithoutADesktopTray) {
    TrayIcon& tray = defaultService<TrayIcon>();
    tray.hide();
    QSignalSpy shown(&tray, &TrayIcon::shown);
    QSignalSpy hidden(&tray, &TrayIcon::hidden);

    tray.setToolTip("Scheduler: 5 minutes to next pickup");
    EXPECT_FALSE(tray.isVisible());
    tray.show();
    tray.show(); // already shown: changes nothing
    EXPECT_TRUE(tray.isVisible());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(tray.toolTip(), "Scheduler: 5 minutes to next pickup");

    tray.setToolTip("Mail pickup completed");
    EXPECT_EQ(tray.toolTip(), "Mail pickup completed");
    tray.hide();
    tray.hide();
    EXPECT_FALSE(tray.isVisible());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(tray.toolTip(), "Mail pickup completed");
}
