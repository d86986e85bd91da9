// The single-instance check: before start-up shows or starts anything, and again a second
// after it, when this copy claims its profile (two copies started together both pass the first
// look; only one of them wins the claim).
#include "core/ProgramFolder.h"
#include "mainwindow/OtherWindows.h"
#include "mainwindow/frmPrefsForwards.h"
#include "mainwindow/frmWelcome.h"
#include "platform/Dialogs.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramTitle.h"
#include "platform/TrayIcon.h"

namespace mainwindow {

bool frmPrefsForwards::EndedAsSecondCopy() {
    const QString profile = lProfile.caption();
    // A lock this copy holds itself is no other copy's.
    if (RunningCopy.locked() ||
        !core::SingleInstance::RunsElsewhere(core::programFolder(), profile))
        return false;
    EndAsSecondCopy(profile);
    return true;
}

void frmPrefsForwards::Timer3_Timer() {
    // Off before anything else: the message below is modal, and the timer would go on ticking
    // under it, stacking one more message each second.
    Timer3.setEnabled(false);
    const QString profile = lProfile.caption();
    if (RunningCopy.claim(core::programFolder(), profile) == core::SingleInstance::Claim::Refused)
        EndAsSecondCopy(profile);
}

void frmPrefsForwards::EndAsSecondCopy(const QString& profile) {
    // The message is modal and the event loop runs under it: a timer left on would show the
    // first-run guide over it (the guide stays on top and the message would own the input) or
    // start the scheduler. The message stays on top itself: the copy that runs may have its
    // guide up, which does too.
    for (Timer* timer : {&Timer1, &Timer2, &Timer3, &Timer4})
        timer->setEnabled(false);
    CloseSplash();
    if (welcomeWindow) welcomeWindow->close();
    platform::trayIcon().hide();
    hide();
    const QString title = platform::programTitle();
    platform::dialogs().messageBox(
        title + QStringLiteral(" is already running! (under profile '") + profile +
            QStringLiteral("')\r\n\r\nTo run several copies simultaneously, please use the "
                           "'Misc > Change Profile' option on the running copy."),
        platform::vbCritical | platform::vbOKOnly | platform::vbSystemModal, title);
    // The refused copy ends here, without the shutdown: the layout, the profile, the composer's
    // working copies and the marker belong to the copy that runs.
    platform::programEnd().end(0);
}

} // namespace mainwindow
