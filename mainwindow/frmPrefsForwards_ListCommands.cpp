// The mailbox and filter lists' context menus, moves and deletions. The work on the profile's
// files is core's (core/ListCommands.h) and the mailbox store's (mailboxes/MailboxDeletion.h);
// the window asks, reports and keeps its buttons in step.
#include "mainwindow/frmPrefsForwards.h"

#include "core/ListCommands.h"
#include "mailboxes/MailboxDeletion.h"
#include "mainwindow/FormProfileWindow.h"
#include "mainwindow/OtherWindows.h"
#include "platform/Dialogs.h"

namespace mainwindow {

namespace {

constexpr int kRightButton = 2;

// The items of one context menu whose visibility follows the selected row.
struct ContextMenu {
    // The members are references to the window's own menu items, so a ContextMenu must not outlive
    // the window; here each is a temporary built for one call.
    MenuItem& menu;
    MenuItem& suspend;
    MenuItem& release;
    MenuItem& moveUp;
    MenuItem& moveDown;
    MenuItem& lowerSeparator;
};

// Pops `items.menu` up over `list` unless the press was in the check-box column. Without a
// selected row the activation items keep what they showed last and no move is offered.
void showContextMenu(const ListView& list, const ContextMenu& items, float& menuX, float x,
                     bool show) {
    // Only a positive x replaces the remembered one. A double-click passes 0 and so is judged by
    // the last press: with column 2 starting at 300, a press at 450 lets the menu open, a press at
    // 120 does not.
    if (x > 0) menuX = x;
    // With `show` false the call ends here, having done no more than remember x.
    if (menuX < float(list.columnLeft(2)) || !show) return;
    const ListItem* row = list.selectedItem();
    if (row) {
        items.suspend.setVisible(row->checked());
        items.release.setVisible(!row->checked());
    }
    // Rows count from 1. Of three rows, the first offers only down, the second both and the third
    // only up; a single row offers neither, and then the separator goes too.
    items.moveUp.setVisible(row && row->index() > 1);
    items.moveDown.setVisible(row && row->index() < list.count());
    items.lowerSeparator.setVisible(items.moveUp.visible() || items.moveDown.visible());
    items.menu.popup();
}

// The selected row's place from 0; -1 without one.
int selectedRow(const ListView& list) {
    const ListItem* row = list.selectedItem();
    // The list counts from 1, while the move and delete calls below are given places from 0: the
    // third row is passed as 2.
    return row ? row->index() - 1 : -1;
}

void warn(const QString& text) {
    platform::dialogs().messageBox(text, platform::vbExclamation);
}

// One text serves both MoveMailbox and MoveFilter.
const QString kListsNotSaved =
    QStringLiteral("The mailbox and filter lists could not be saved, so nothing was moved.");

} // namespace

// The presses are connected as well as the releases, because a double-click relies on the x that a
// press has stored. With `this` as the context object, Qt drops the connections when the window is
// destroyed.
void frmPrefsForwards::ConnectListCommands() {
    connect(&Mailboxes, &ListView::mouseDown, this,
            [this](int b, int s, double x, double y) { Mailboxes_MouseDown(b, s, x, y); });
    connect(&Mailboxes, &ListView::mouseUp, this,
            [this](int b, int s, double x, double y) { Mailboxes_MouseUp(b, s, x, y); });
    connect(&Mailboxes, &ListView::dblClick, this, [this] { Mailboxes_DblClick(); });
    connect(&lFilters, &ListView::mouseDown, this,
            [this](int b, int s, double x, double y) { lFilters_MouseDown(b, s, x, y); });
    connect(&lFilters, &ListView::mouseUp, this,
            [this](int b, int s, double x, double y) { lFilters_MouseUp(b, s, x, y); });
    connect(&lFilters, &ListView::dblClick, this, [this] { lFilters_DblClick(); });
}

// `AccountsMenuX` belongs to this list alone; the filter list has `FiltersMenuX`, so a press in
// one list never decides whether a double-click opens the other's menu.
void frmPrefsForwards::ShowAccountsMenu(float x, bool show) {
    showContextMenu(Mailboxes,
                    {mnuAccounts, mnuAccountsSuspend, mnuAccountsRelease, mnuAccountsMoveUp,
                     mnuAccountsMoveDown, s15},
                    AccountsMenuX, x, show);
}

void frmPrefsForwards::ShowFiltersMenu(float x, bool show) {
    showContextMenu(lFilters,
                    {mnuFilters, mnuFiltersSuspend, mnuFiltersRelease, mnuFiltersMoveUp,
                     mnuFiltersMoveDown, s25},
                    FiltersMenuX, x, show);
}

// Stores x for whichever button is pressed, so the left press of a double-click counts too.
void frmPrefsForwards::Mailboxes_MouseDown(int, int, float X, float) {
    ShowAccountsMenu(X, false);
}

void frmPrefsForwards::Mailboxes_MouseUp(int Button, int, float X, float) {
    if (Button == kRightButton) ShowAccountsMenu(X, true);
}

// The 0 stands for "no new position": showContextMenu then uses the x of the last press.
void frmPrefsForwards::Mailboxes_DblClick() {
    ShowAccountsMenu(0, true);
}

void frmPrefsForwards::lFilters_MouseDown(int, int, float X, float) {
    ShowFiltersMenu(X, false);
}

void frmPrefsForwards::lFilters_MouseUp(int Button, int, float X, float) {
    if (Button == kRightButton) ShowFiltersMenu(X, true);
}

void frmPrefsForwards::lFilters_DblClick() {
    ShowFiltersMenu(0, true);
}

// Only NotSaved is reported; any other result passes without a message. The selected place is
// handed on unchecked, so it is -1 when no row is selected.
void frmPrefsForwards::MoveMailbox(int delta) {
    const auto window = MakeProfileWindow(*this);
    if (core::MoveMailboxRow(*window, selectedRow(Mailboxes), delta) == core::ListChange::NotSaved)
        warn(kListsNotSaved);
}

void frmPrefsForwards::MoveFilter(int delta) {
    const auto window = MakeProfileWindow(*this);
    if (core::MoveFilterRow(*window, selectedRow(lFilters), delta) == core::ListChange::NotSaved)
        warn(kListsNotSaved);
}

void frmPrefsForwards::Advanced_Click() {
    if (Mailboxes.selectedItem()) ShowForwardsAdvancedWindow();
}

void frmPrefsForwards::Command13_Click() {
    ShowFilterSetupDialog(*this);
}

void frmPrefsForwards::Command14_Click() {
    const ListItem* row = lFilters.selectedItem();
    if (!row) return;
    const QString name = row->subItem(1);
    // A row with an empty name is deleted without a question.
    if (!name.isEmpty() &&
        platform::dialogs().messageBox(
            QStringLiteral("Are you sure you want to delete the Filter: ") + name + u'?',
            platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    const auto window = MakeProfileWindow(*this);
    if (core::DeleteFilterRow(*window, selectedRow(lFilters)) == core::ListChange::NotSaved) {
        warn(QStringLiteral("The filter list could not be saved, so the filter was not deleted."));
        return;
    }
    // Comes only after a deletion that was not refused as NotSaved; that case has returned above,
    // leaving the selection alone.
    lFilters_Click();
    // Items count from 1, so item(1) is asked for only while a row is left.
    if (lFilters.count() > 0) lFilters.setSelectedItem(lFilters.item(1));
}

void frmPrefsForwards::Command6_Click() {
    const ListItem* row = Mailboxes.selectedItem();
    if (!row) return;
    // Runs append to the indexes and store messages in the folder that goes here.
    const engine::RunGuard::Claim claim =
        engineState.runGuard.tryClaim(engine::RunKind::Deletion, *this);
    // The claim comes before the question and stays in a local until the method returns, so it
    // also spans the time the question is open, the deletion and the rebuilding of the menus. When
    // it is refused, the command ends with no message from here.
    if (!claim) return;
    // A copy of the name, taken before the deletion: the index warning below still needs it when
    // the row may be gone.
    const QString name = row->subItem(1);
    if (platform::dialogs().messageBox(
            QStringLiteral("Are you sure you want to delete mailbox: '") + name +
                QStringLiteral("'?"),
            platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    const auto window = MakeProfileWindow(*this);
    switch (mailboxes::DeleteMailboxRow(*window, selectedRow(Mailboxes))) {
    case mailboxes::MailboxDeletion::ListNotSaved:
        warn(
            QStringLiteral("The mailbox list could not be saved, so the mailbox was not deleted."));
        // Nothing was deleted, so the refresh at the end is skipped. The other results all reach
        // it, including IndexNotRewritten, where only the mailbox's messages and settings were
        // kept.
        return;
    case mailboxes::MailboxDeletion::IndexNotRewritten:
        warn(QStringLiteral("The mail index could not be rewritten, so the messages and settings "
                            "of mailbox '") +
             name + QStringLiteral("' were kept."));
        break;
    case mailboxes::MailboxDeletion::Deleted:
    case mailboxes::MailboxDeletion::Unchanged:
        break;
    }
    Mailboxes_Click();
    RebuildMailboxMenus();
}

} // namespace mainwindow
