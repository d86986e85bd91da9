// The message lists of the main window: "Mail In" in ListView2, "Mail Out" in ListView1. The
// store's list code does the work; the window hands it its lists and itself.
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

void frmPrefsForwards::ShowList(const QString& sList) {
    messageLists_.ShowList(sList);
}

void frmPrefsForwards::AddToList(const QString& strData, const QString& sTab) {
    messageLists_.AddToList(strData, sTab);
}

void frmPrefsForwards::HideKeyColumn(ListView& lv) {
    if (&lv == &ListView2)
        messageLists_.HideKeyColumn(ListView2Rows);
    else if (&lv == &ListView1)
        messageLists_.HideKeyColumn(ListView1Rows);
}

void frmPrefsForwards::DeleteMessages(const QString& sList) {
    // A run that holds the index files leaves the deletion to mark rows for its purge.
    if (bBusy) {
        messageLists_.DeleteMessages(sList);
        return;
    }
    // The rewrite may show a message, which lets the user ask for a run or another deletion.
    const engine::RunGuard::Claim claim =
        engineState.runGuard.tryClaim(engine::RunKind::Deletion, *this);
    if (claim) messageLists_.DeleteMessages(sList);
}

} // namespace mainwindow
