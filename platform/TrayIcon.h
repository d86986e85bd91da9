#pragma once
// The program's icon in the notification area of the desktop. Where the desktop has no tray
// (or there is no desktop), the icon keeps its state all the same: shown, tip, and the
// signals, so the program behaves alike with or without one.

#include "platform/Service.h"

#include <QObject>
#include <QPoint>
#include <QString>

namespace platform {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds the icon (the program's window icon) with the current tip; emits shown(). Showing
    // an icon that is shown changes nothing.
    virtual void show() = 0;
    // Removes the icon; emits hidden(). Hiding an icon that is not shown changes nothing.
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;

    // Whether the desktop offers a tray the icon can be seen in. Without one, a window that
    // would hide to the tray has no way back from it, so it is minimised instead.
    virtual bool isAvailable() const = 0;

    // The tip shown over the icon, shown or not; kept as given.
    virtual void setToolTip(const QString& tip) = 0;
    virtual QString toolTip() const = 0;

signals:
    void shown();
    void hidden();
    // The user asked for the icon's menu: a double click or a right click on the icon, with
    // the mouse position on the screen. A single left click asks for nothing.
    void menuRequested(const QPoint& globalPos);
};

inline TrayIcon& trayIcon() {
    return service<TrayIcon>();
}

} // namespace platform
