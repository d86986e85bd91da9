#include "mainwindow/MainWindowProfileHost.h"

#include "core/ProgramFolder.h"
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

namespace {

class GuardHold : public core::ProfileSwitchHost::RunHold {
public:
    GuardHold(engine::RunGuard::Claim claim, frmPrefsForwards& window)
        : claim_(std::move(claim)), window_(window) {}
    // The scheduler's ticks were held back with the runs: what the options loaded meanwhile
    // call for is shown once the guard is free.
    ~GuardHold() override {
        claim_.release();
        window_.ShowSchedulerState();
    }

private:
    engine::RunGuard::Claim claim_;
    frmPrefsForwards& window_;
};

} // namespace

QString MainWindowProfileHost::ProfileName() {
    return w_.lProfile.caption();
}

std::unique_ptr<core::ProfileSwitchHost::RunHold>
MainWindowProfileHost::holdRuns(Work work, QString& refusal) {
    engine::RunGuard& guard = w_.engineState.runGuard;
    if (const std::optional<engine::RunKind> holder = guard.holder()) {
        refusal = engine::RunGuard::refusalText(*holder);
        return nullptr;
    }
    const auto kind =
        work == Work::Switch ? engine::RunKind::ProfileSwitch : engine::RunKind::Deletion;
    engine::RunGuard::Claim claim = guard.tryClaim(kind, w_);
    if (!claim) return nullptr;
    return std::make_unique<GuardHold>(std::move(claim), w_);
}

void MainWindowProfileHost::Apply() {
    w_.Apply();
}

bool MainWindowProfileHost::claimProfile(const QString& profile) {
    return w_.RunningCopy.claim(core::programFolder(), profile) ==
           core::SingleInstance::Claim::Claimed;
}

void MainWindowProfileHost::loadProfile(const QString& profile) {
    w_.lProfile.setCaption(profile);
    // A profile without index files leaves the lists alone: nothing of the profile left may
    // stay on screen.
    const QString welcome = core::programFolder() + QStringLiteral("/welcome.htm");
    for (platform::WebPageView* viewer : {w_.Viewer1, w_.Viewer2}) {
        if (viewer) viewer->navigate(welcome);
    }
    for (int number = 3; number <= 7; ++number)
        w_.EnableToolbarButton(number, false);
    w_.Initalise();
}

} // namespace mainwindow
