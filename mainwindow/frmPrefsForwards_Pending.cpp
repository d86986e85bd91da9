// Entry points the window already calls, whose work comes with other parts of the program:
// each does nothing until then.
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

// Message preview, headers, attachments and the View menu.
void frmPrefsForwards::ListView2_ItemClick(ListItem*) {}
void frmPrefsForwards::mnuMessageViewHeaders_Click() {}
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

// Mailbox and filter lists.
void frmPrefsForwards::MoveMailbox(int) {}
void frmPrefsForwards::MoveFilter(int) {}
void frmPrefsForwards::Command6_Click() {}
void frmPrefsForwards::Advanced_Click() {}
void frmPrefsForwards::Command13_Click() {}
void frmPrefsForwards::Command14_Click() {}
void frmPrefsForwards::mnuFiltersLoadSave_Click() {}
void frmPrefsForwards::mnuFiltersLoadLOad_Click() {}

// Tray menu.
void frmPrefsForwards::mnuIconScheduleOnOff_Click() {}

// Pickup and scheduler.
void frmPrefsForwards::SchedulerTick() {}
void frmPrefsForwards::PAct_Click(int) {}
void frmPrefsForwards::PCboRun_Click(int) {}
void frmPrefsForwards::sbStatusBar_PanelDblClick(StatusBarPanel&) {}
void frmPrefsForwards::mnuFileCollectAll_Click() {}
void frmPrefsForwards::mnuFileCollect_Click(int) {}
void frmPrefsForwards::mnuIconSendRecieve_Click() {}

// First-run guide.
void frmPrefsForwards::Timer4_Timer() {}

} // namespace mainwindow
