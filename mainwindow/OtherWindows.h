#pragma once
// The other windows of the program as the main window opens them.

#include <QString>

class QWidget;

namespace mainwindow {

class frmPrefsForwards;

// The squasher settings: Initalise, then shown modeless (one window, refilled from the files and
// brought forward when already open).
void ShowSquasherWindow();
// The profile dialog: Initalise(profile, exclude), then shown modal over `owner`.
void ShowProfileDialog(QWidget* owner, const QString& profile, const QString& exclude);
// The forwarded-message extras of `window`: Initalise, then shown modal over it.
void ShowFormatAdvancedDialog(frmPrefsForwards& window);
// The log viewer: Initalise, then shown modal over `owner`.
void ShowLogDialog(QWidget* owner);
// The attachment screening settings: Initalise, then shown modeless (one window, refilled from
// the files and brought forward when already open).
void ShowAttachmentsWindow();
// The forwarded-attachment size limit: Initalise, then shown modeless (one window, refilled from
// the files and brought forward when already open).
void ShowAttachmentsSizeWindow();
// The account wizard, modeless.
void ShowAccountWizard();
// The server settings of `mailbox` in `profile`: Initalise(profile, mailbox), then modeless.
void ShowCommsWindow(const QString& profile, const QString& mailbox);
// The advanced setup of the mailbox selected in the main window: Initalise, then modeless (one
// window, reloaded when already open).
void ShowForwardsAdvancedWindow();
// The setup of the filter selected in `window`'s filter list: Initalise, caption " Filter Setup:
// '<name>'", then shown modal over the window; nothing when no filter is selected.
void ShowFilterSetupDialog(frmPrefsForwards& window);
// The filter wizard, modeless over the main window; while it is open, a second call brings it
// forward with what was typed.
void ShowFilterWizard();
// Closes the start-up splash window; nothing when it is closed already (frmSplash.cpp).
void CloseSplash();

} // namespace mainwindow
