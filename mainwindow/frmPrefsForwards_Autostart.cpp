// "Start with the desktop": the program's entry among the programs the desktop starts at log-in.
#include "core/ProgramFolder.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Autostart.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramTitle.h"

namespace mainwindow {

void frmPrefsForwards::PStartWin_Click(int) {
    // The profile load at start-up sets the box to the stored value: the entry stays as the
    // last change left it.
    if (bLoading) return;
    const QString name = core::programExeName();
    platform::Autostart& entries = platform::autostart();
    QString failure;
    if (PStartWin[0].value() == CheckBox::Checked) {
        const QString program = core::programFolder() + u'/' + name;
        if (!platform::fileSystem().fileExists(program)) return;
        if (!entries.add(name, program))
            failure = QStringLiteral("could not be set to start with the desktop: its autostart "
                                     "entry could not be written.");
    } else if (!entries.remove(name)) {
        failure = QStringLiteral("could not be kept from starting with the desktop: its "
                                 "autostart entry could not be removed.");
    }
    // A box left ticked with nothing written would say the program starts when it does not.
    if (!failure.isEmpty())
        platform::dialogs().messageBox(platform::programTitle() + u' ' + failure,
                                       platform::vbExclamation);
}

} // namespace mainwindow
