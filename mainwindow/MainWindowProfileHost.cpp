#include "mainwindow/MainWindowProfileHost.h"

#include "core/ProgramFolder.h"
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

namespace {

class GuardHold : public core::ProfileSwitchHost::RunHold {
public:
    explicit GuardHold(engine::RunGuard::Claim claim) : claim_(std::move(claim)) {}

private:
    engine::RunGuard::Claim claim_;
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
    return std::make_unique<GuardHold>(std::move(claim));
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
    for (platform::TextBrowserView* viewer : {w_.Viewer1, w_.Viewer2}) {
        if (viewer) viewer->navigate(welcome);
    }
    for (int number = 3; number <= 7; ++number)
        w_.EnableToolbarButton(number, false);
    w_.Initalise();
}

} // namespace mainwindow
