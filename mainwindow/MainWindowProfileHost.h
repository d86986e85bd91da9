/*
 * Carries what a profile dialog asks for to one main window. The window is held by reference and
 * must outlive the host, which ShowProfileDialog makes on the stack around a modal dialog.
 */
#pragma once
// The main window's side of the profile dialog (core/ProfileSwitchHost.h).

#include "core/ProfileSwitchHost.h"

namespace mainwindow {

class frmPrefsForwards;

class MainWindowProfileHost : public core::ProfileSwitchHost {
public:
    explicit MainWindowProfileHost(frmPrefsForwards& window) : w_(window) {}

    QString ProfileName() override;
    std::unique_ptr<RunHold> holdRuns(Work work, QString& refusal) override;
    void Apply() override;
    bool claimProfile(const QString& profile) override;
    void loadProfile(const QString& profile) override;

private:
    frmPrefsForwards& w_;
};

} // namespace mainwindow
