#pragma once
// Tray-icon double: keeps the state and the history of tips; requestMenu() plays the user's
// double or right click; `available` false plays a desktop with no tray.

#include "platform/TrayIcon.h"

#include <QStringList>

namespace testing_support {

class FakeTrayIcon : public platform::TrayIcon {
public:
    bool visible = false;
    QString tip;
    QStringList tips; // every tip set, in order
    int shows = 0;    // show() calls, also those that changed nothing
    int hides = 0;
    bool available = true;

    void requestMenu(const QPoint& at = {}) { emit menuRequested(at); }

    void show() override {
        ++shows;
        if (visible) return;
        visible = true;
        emit shown();
    }
    void hide() override {
        ++hides;
        if (!visible) return;
        visible = false;
        emit hidden();
    }
    bool isVisible() const override { return visible; }
    bool isAvailable() const override { return available; }
    void setToolTip(const QString& t) override {
        tip = t;
        tips.append(t);
    }
    QString toolTip() const override { return tip; }
};

} // namespace testing_support
