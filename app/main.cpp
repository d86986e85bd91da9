// vantro: the mail agent. The program is its main window: making it and running its Form_Load
// brings everything up; closing it (by the user, or by SIGTERM or SIGINT) ends the program.
#include "composer/OpenComposer.h"
#include "mainwindow/ProgramIcon.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/HeapReuse.h"
#include "platform/ScreenPlace.h"
#include "platform/StopSignals.h"
#include "platform/page/PageEngine.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    platform::keepFreedMemoryForReuse();
    platform::preparePageEngine();
    QApplication app(argc, argv);
    // The window hides to the tray: closing the last visible window must not end the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(mainwindow::ProgramIcon());
    platform::keepWindowsOnScreen();

    // Before anything else, so a stop that comes during start-up waits for the event loop.
    platform::StopSignals stops;

    composer::InstallComposerOpener();
    mainwindow::frmPrefsForwards form;
    QObject::connect(&stops, &platform::StopSignals::stopRequested, &form,
                     [&form] { form.close(); });
    form.Form_Load();
    return QApplication::exec();
}
