// The first-run guide's step: 2 seconds after `Timer4` is enabled, the stage the guide is at
// (mainwindow/WelcomeStages.h) is shown in the guide's window.
#include "mainwindow/WelcomeStages.h"
#include "mainwindow/frmPrefsForwards.h"
#include "mainwindow/frmWelcome.h"
#include "platform/ScreenPlace.h"

namespace mainwindow {

namespace {

// The guide's window: the open one, changed in place, or a new one.
frmWelcome& WelcomeWindow(frmPrefsForwards& window) {
    if (!window.welcomeWindow || window.welcomeWindow->unloaded())
        window.welcomeWindow = new frmWelcome(window);
    return *window.welcomeWindow;
}

} // namespace

void frmPrefsForwards::Timer4_Timer() {
    // Each mailbox of a collect-all pass enables the step at its end: taken while the pass
    // still runs, it would judge the test pickup before its later mailboxes are picked up. The
    // timer stays on, so the step falls due again once the pass has ended.
    if (CollectAllRunning()) return;
    Timer4.setEnabled(false);
    const std::optional<int> stage = WelcomeStep(Mailboxes.count(), lFilters.count(),
                                                 engineState.bWelcome, engineState.bWelcome2);
    if (!stage) return;
    frmWelcome& guide = WelcomeWindow(*this);
    guide.Initalise(*stage);
    // Over the window it guides, whatever the desktop has brought forward since the last step;
    // it comes by itself, so it takes no focus from what the user is typing into.
    platform::showOver(guide, this, false);
}

} // namespace mainwindow
