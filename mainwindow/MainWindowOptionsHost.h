#pragma once
// The main window as the option dialogs see it (options::OptionsHost): its option controls, its
// mailbox rows, and itself as the dialogs' owner.

#include "options/OptionsHost.h"

namespace mainwindow {

class frmPrefsForwards;

class MainWindowOptionsHost : public options::OptionsHost {
public:
    // The window must outlive the host.
    explicit MainWindowOptionsHost(frmPrefsForwards& window) : w_(window) {}

    platform::controls::ControlView* optionControl(const QString& name, int index) override;
    // The rows as the profile save reads them (frmPrefsForwards_Profile.cpp).
    QList<core::MailboxRecord> mailboxRows() override;
    QWidget* ownerWindow() override;

private:
    frmPrefsForwards& w_;
};

} // namespace mainwindow
