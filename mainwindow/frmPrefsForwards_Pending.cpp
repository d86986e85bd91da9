// Entry points the window already calls, whose work comes with other parts of the program:
// each does nothing until then.
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

// Message preview, headers, attachments and the View menu.
void frmPrefsForwards::mnuAttachmentsTop_Click(int) {}
void frmPrefsForwards::mnuViewHeld_Click() {}
void frmPrefsForwards::mnuViewForwarded_Click() {}
void frmPrefsForwards::mnuViewSent_Click() {}
void frmPrefsForwards::mnuViewOutbox_Click() {}
void frmPrefsForwards::mnuViewDrafts_Click() {}
void frmPrefsForwards::mnuViewAccountsSub_Click(int) {}
void frmPrefsForwards::mPrint_Click() {}
void frmPrefsForwards::mPrint1_Click() {}
void frmPrefsForwards::mView_Click() {}
void frmPrefsForwards::mView1_Click() {}

} // namespace mainwindow
