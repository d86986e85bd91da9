// Openers of the other windows. One whose window is not part of the program yet does nothing
// until its window is added, when its body opens it as its header comment says.
#include "mainwindow/OtherWindows.h"

#include "mainwindow/MainWindowOptionsHost.h"
#include "options/frmFormatAdvanced.h"

namespace mainwindow {

void ShowSquasherWindow() {}

void ShowProfileDialog(QWidget*, const QString&, const QString&) {}

void ShowFormatAdvancedDialog(frmPrefsForwards& window) {
    MainWindowOptionsHost host(window);
    options::frmFormatAdvanced dialog(host);
    dialog.Initalise();
    dialog.exec();
}

void ShowLogDialog(QWidget*) {}

void ShowAttachmentsWindow() {}

void ShowAttachmentsSizeWindow() {}

void ShowAccountWizard() {}

void ShowCommsWindow(const QString&, const QString&) {}

void ShowFilterWizard() {}

} // namespace mainwindow
