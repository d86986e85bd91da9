// The pop-up menus: their items' events, and the items that only pass on to a command.
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

// Wires the menus to the window's handlers. Plain items go through the table of item and
// member-function pairs, and the three menu arrays get a handler that takes the chosen index. Call
// it once for a window: connect adds a further connection on a repeat, so one click would then run
// its handler twice.
void frmPrefsForwards::ConnectMenus() {
    // A new plain item needs a row here and a handler without arguments. A handler that needs an
    // index belongs with the arrays below.
    const std::pair<MenuItem*, void (frmPrefsForwards::*)()> items[] = {
        {&mnuFileCollectAll, &frmPrefsForwards::mnuFileCollectAll_Click},
        {&mnuIconHide, &frmPrefsForwards::mnuIconHide_Click},
        {&mnuIconSendRecieve, &frmPrefsForwards::mnuIconSendRecieve_Click},
        {&mnuIconScheduleOnOff, &frmPrefsForwards::mnuIconScheduleOnOff_Click},
        {&mnuIconExit, &frmPrefsForwards::mnuIconExit_Click},
        {&mnuAccountsSuspend, &frmPrefsForwards::mnuAccountsSuspend_Click},
        {&mnuAccountsRelease, &frmPrefsForwards::mnuAccountsRelease_Click},
        {&mnuAccountsSetup, &frmPrefsForwards::mnuAccountsSetup_Click},
        {&mnuAccountsMoveUp, &frmPrefsForwards::mnuAccountsMoveUp_Click},
        {&mnuAccountsMoveDown, &frmPrefsForwards::mnuAccountsMoveDown_Click},
        {&mnuAccountsDelete, &frmPrefsForwards::mnuAccountsDelete_Click},
        {&mnuFiltersSuspend, &frmPrefsForwards::mnuFiltersSuspend_Click},
        {&mnuFiltersRelease, &frmPrefsForwards::mnuFiltersRelease_Click},
        {&mnuFiltersSetup, &frmPrefsForwards::mnuFiltersSetup_Click},
        {&mnuFiltersMoveUp, &frmPrefsForwards::mnuFiltersMoveUp_Click},
        {&mnuFiltersMoveDown, &frmPrefsForwards::mnuFiltersMoveDown_Click},
        {&mnuFiltersDelete, &frmPrefsForwards::mnuFiltersDelete_Click},
        {&mnuMessageReply, &frmPrefsForwards::mnuMessageReply_Click},
        {&mnuMessageForward, &frmPrefsForwards::mnuMessageForward_Click},
        {&mnuMessageEdit, &frmPrefsForwards::mnuMessageEdit_Click},
        {&mnuMessageViewHeaders, &frmPrefsForwards::mnuMessageViewHeaders_Click},
        {&mnuMessageDelete, &frmPrefsForwards::mnuMessageDelete_Click},
        {&mnuMessageRefresh, &frmPrefsForwards::mnuMessageRefresh_Click},
        {&mnuViewHeld, &frmPrefsForwards::mnuViewHeld_Click},
        {&mnuViewForwarded, &frmPrefsForwards::mnuViewForwarded_Click},
        {&mnuViewSent, &frmPrefsForwards::mnuViewSent_Click},
        {&mnuViewOutbox, &frmPrefsForwards::mnuViewOutbox_Click},
        {&mnuViewDrafts, &frmPrefsForwards::mnuViewDrafts_Click},
        {&mnuFiltersLoadSave, &frmPrefsForwards::mnuFiltersLoadSave_Click},
        {&mnuFiltersLoadLOad, &frmPrefsForwards::mnuFiltersLoadLOad_Click},
    };
    // With the window as receiver, Qt drops these connections when the window is destroyed.
    for (const auto& [item, handler] : items)
        connect(item, &MenuItem::clicked, this, handler);

    // The handler sits on the array and not on its elements, because RebuildMailboxMenus and
    // ShowMessagePreview load and unload elements while the window runs. For the two mailbox menus
    // the index is the row of Mailboxes less one, so Index 2 means row 3.
    mnuFileCollect.setHandler([this](int Index) { mnuFileCollect_Click(Index); });
    mnuAttachmentsTop.setHandler([this](int Index) { mnuAttachmentsTop_Click(Index); });
    mnuViewAccountsSub.setHandler([this](int Index) { mnuViewAccountsSub_Click(Index); });
}

void frmPrefsForwards::mnuIconExit_Click() {
    close();
}

// Suspending clears the row's tick, which FormProfileWindow::mailboxRows reads back as the
// record's active flag. Without a selected row nothing happens.
void frmPrefsForwards::mnuAccountsSuspend_Click() {
    if (ListItem* row = Mailboxes.selectedItem()) row->setChecked(false);
}

void frmPrefsForwards::mnuAccountsRelease_Click() {
    if (ListItem* row = Mailboxes.selectedItem()) row->setChecked(true);
}

void frmPrefsForwards::mnuAccountsSetup_Click() {
    Command7_Click();
}

void frmPrefsForwards::mnuAccountsDelete_Click() {
    Command6_Click();
}

// The sign gives the direction: -1 moves towards the top of the list, +1 towards its end.
void frmPrefsForwards::mnuAccountsMoveUp_Click() {
    MoveMailbox(-1);
}

void frmPrefsForwards::mnuAccountsMoveDown_Click() {
    MoveMailbox(+1);
}

void frmPrefsForwards::mnuFiltersSuspend_Click() {
    if (ListItem* row = lFilters.selectedItem()) row->setChecked(false);
}

void frmPrefsForwards::mnuFiltersRelease_Click() {
    if (ListItem* row = lFilters.selectedItem()) row->setChecked(true);
}

void frmPrefsForwards::mnuFiltersSetup_Click() {
    Command13_Click();
}

void frmPrefsForwards::mnuFiltersDelete_Click() {
    Command14_Click();
}

void frmPrefsForwards::mnuFiltersMoveUp_Click() {
    MoveFilter(-1);
}

void frmPrefsForwards::mnuFiltersMoveDown_Click() {
    MoveFilter(+1);
}

void frmPrefsForwards::mnuMessageReply_Click() {
    ReplyToMessage();
}

void frmPrefsForwards::mnuMessageForward_Click() {
    ForwardMessage();
}

void frmPrefsForwards::mnuMessageEdit_Click() {
    EditMessage();
}

// Goes through DeleteMessages and not straight to messageLists_, so that the run guard is claimed
// first when no run is busy. If the claim is refused, nothing is deleted.
void frmPrefsForwards::mnuMessageDelete_Click() {
    DeleteMessages(QString());
}

// The caption of the selected tab serves as the list's name, so the captions must stay equal to
// the names that ShowList knows.
void frmPrefsForwards::mnuMessageRefresh_Click() {
    ShowList(TabStrip1.selectedCaption());
}

} // namespace mainwindow
