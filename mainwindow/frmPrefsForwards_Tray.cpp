// Hiding the window to the tray and bringing it back. The icon's tip is the scheduler's text
// at the moment of hiding.
#include "mainwindow/WindowSize.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Dialogs.h"
#include "platform/TrayIcon.h"
#include "platform/Twips.h"

#include <QEvent>

namespace mainwindow {

void frmPrefsForwards::HideToTray() {
    platform::TrayIcon& tray = platform::trayIcon();
    if (!HiddenToTray) {
        ShownWidth = platform::pixelsToTwips(NormalSize().width());
        ShownHeight = platform::pixelsToTwips(NormalSize().height());
        HiddenToTray = true;
    }
    tray.setToolTip(SchedulerPanel.text());
    tray.show();
    // With no tray to come back from, the taskbar is the way back: the window keeps its size.
    if (!tray.isAvailable()) {
        showMinimized();
        return;
    }
    setWindowWidthTwips(*this, DesignWidth);
    setWindowHeightTwips(*this, DesignHeight);
    hide();
}

void frmPrefsForwards::Command10_Click() {
    HideToTray();
}

void frmPrefsForwards::PShowInTray_Click(int) {
    // A modal dialog of the program has the window (a profile switch loads this option): the
    // box takes the value and the window stays as it is.
    if (!isWindowEnabled(this)) return;
    if (PShowInTray[0].value() != CheckBox::Checked) {
        platform::trayIcon().hide();
        return;
    }
    if (!bLoading &&
        platform::dialogs().messageBox(QStringLiteral("Hide to System Tray right now?"),
                                       platform::vbQuestion | platform::vbYesNo) == platform::vbNo)
        return;
    HideToTray();
}

void frmPrefsForwards::mnuIconHide_Click() {
    HiddenToTray = false;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    setWindowWidthTwips(*this, StartupWidth);
    setWindowHeightTwips(*this, StartupHeight);
    platform::trayIcon().hide();
}

void frmPrefsForwards::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || isMinimized() || !HiddenToTray) return;
    if (platform::trayIcon().isAvailable()) return;
    HiddenToTray = false;
    platform::trayIcon().hide();
}

void frmPrefsForwards::TrayIcon_MenuRequested(const QPoint& globalPos) {
    // Over a visible window this is an ordinary mouse move, not the icon's.
    if (isVisible()) return;
    activateWindow();
    mnuIcon.popup(globalPos);
}

} // namespace mainwindow
