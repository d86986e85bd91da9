#pragma once
// A main window made with every service it touches replaced by a double, on a program folder
// of its own. Time stands still until the test moves it (timers.advance).

#include "core/ProgramFolder.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Service.h"
#include "tests/support/FakeAutostart.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHelpOpener.h"
#include "tests/support/FakeMenuPopup.h"
#include "tests/support/FakeProgramEnd.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FakeTimers.h"
#include "tests/support/FakeTrayIcon.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture() { core::setProgramFolder(program.path()); }
    ~MainWindowFixture() override { core::setProgramFolder({}); }

    // A further window, as a second copy of the program would make.
    std::unique_ptr<mainwindow::frmPrefsForwards> makeWindow() {
        return std::make_unique<mainwindow::frmPrefsForwards>();
    }

    TempFolder program;
    FakeTimers timers;
    FakeDialogs dialogs;
    FakeHelpOpener help;
    FakeSettingsStore store;
    FakeProgramEnd end;
    FakeMenuPopup menus;
    FakeTrayIcon tray;
    FakeAutostart autostart;
    platform::ScopedService<platform::TimerService> timersInstalled{timers};
    platform::ScopedService<platform::Dialogs> dialogsInstalled{dialogs};
    platform::ScopedService<platform::HelpOpener> helpInstalled{help};
    platform::ScopedService<platform::SettingsStore> storeInstalled{store};
    platform::ScopedService<platform::ProgramEnd> endInstalled{end};
    platform::ScopedService<platform::controls::MenuPopup> menusInstalled{menus};
    platform::ScopedService<platform::TrayIcon> trayInstalled{tray};
    platform::ScopedService<platform::Autostart> autostartInstalled{autostart};
    std::unique_ptr<mainwindow::frmPrefsForwards> window = makeWindow();
    mainwindow::frmPrefsForwards& w = *window;
};

} // namespace testing_support
