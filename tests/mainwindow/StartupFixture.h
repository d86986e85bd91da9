#pragma once
// A main window about to start: the services are doubles (MainWindowFixture), the settings
// store is empty and the program folder holds only what the test writes.

#include "core/ProfileFiles.h"
#include "mainwindow/OtherWindows.h"
#include "mainwindow/WindowSize.h"
#include "platform/Twips.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QCoreApplication>
#include <QEvent>

namespace testing_support {

class StartupFixture : public MainWindowFixture {
protected:
    ~StartupFixture() override {
        mainwindow::CloseSplash();
        // The splash deletes itself later, and its timer belongs to this fixture's timer
        // double: it must go while the double is still there, not in a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::setProfileName(QStringLiteral("Default"));
    }

    void storeSetting(const QString& key, const QString& value) {
        store.setValue(QStringLiteral("Settings"), key, value);
    }
    QString setting(const QString& key) {
        return store.value(QStringLiteral("Settings"), key, QStringLiteral("<none>"));
    }

    // A profile whose option file ticks "Minimise to System Tray".
    void writeTrayProfile(const QString& name = QStringLiteral("Default")) {
        program.write("profiles/" + name + "/" + name + ".prf", "PShowInTray,0,1\r\n");
    }

    double width() const { return mainwindow::windowWidthTwips(w); }
    double height() const { return mainwindow::windowHeightTwips(w); }
    static double topOf(const platform::controls::Control& control) {
        return platform::pixelsToTwips(control.widget()->y());
    }
};

} // namespace testing_support
