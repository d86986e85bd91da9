// Openers of windows that are not part of the program yet: each does nothing until its window
// is added, when its body opens it as its header comment says.
#include "mainwindow/OtherWindows.h"

namespace mainwindow {

void ShowSquasherWindow() {}

void ShowProfileDialog(QWidget*, const QString&, const QString&) {}

void ShowFormatAdvancedDialog(QWidget*) {}

void ShowLogDialog(QWidget*) {}

void ShowAttachmentsWindow() {}

void ShowAttachmentsSizeWindow() {}

void ShowAccountWizard() {}

void ShowCommsWindow(const QString&, const QString&) {}

void ShowFilterWizard() {}

} // namespace mainwindow
