// The single-instance check, once, a second after start-up.
#include "core/ProgramFolder.h"
#include "mainwindow/OtherWindows.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Dialogs.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramTitle.h"

namespace mainwindow {

void frmPrefsForwards::Timer3_Timer() {
    // Off before anything else: the message below is modal, and the timer would go on ticking
    // under it, stacking one more message each second.
    Timer3.setEnabled(false);
    const QString profile = lProfile.caption();
    if (RunningCopy.claim(core::programFolder(), profile) == core::SingleInstance::Claim::Refused) {
        const QString title = platform::programTitle();
        platform::dialogs().messageBox(
            title + QStringLiteral(" is already running! (under profile '") + profile +
                QStringLiteral("')\r\n\r\nTo run several copies simultaneously, please use the "
                               "'Misc > Change Profile' option on the running copy."),
            platform::vbCritical | platform::vbOKOnly, title);
        CloseSplash();
        // The refused copy ends here, without the shutdown: the layout, the profile, the
        // composer's working copies and the marker belong to the copy that runs.
        platform::programEnd().end(0);
    }
}

} // namespace mainwindow
