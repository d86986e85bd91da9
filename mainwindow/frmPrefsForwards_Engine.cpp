// What a pickup or a send asks of the main window (engine/EngineHost.h): the progress window,
// the Stop button, the option values it reads live, the mailbox and filter lists, the profile's
// folder, the rows of new records, the first-run guide's step timer and the purge at a run's end.
// The status line is UpdateStatus (frmPrefsForwards_Frame.cpp).
#include "core/ProfileFiles.h"
#include "mainwindow/frmPrefsForwards.h"
#include "store/MessageRecord.h"

#include <QProgressBar>

namespace mainwindow {

namespace {
constexpr int kStopButton = 2;
} // namespace

void frmPrefsForwards::showProgressWindow() {
    hotWindow->Open();
}

bool frmPrefsForwards::progressWindowVisible() {
    return hotWindow->IsShown();
}

int frmPrefsForwards::progressBarMax() {
    return hotWindow->pBar->maximum();
}

void frmPrefsForwards::setProgressBarValue(int value) {
    hotWindow->SetProgress(value);
}

void frmPrefsForwards::closeProgressWindowLater() {
    hotWindow->CloseLater();
}

void frmPrefsForwards::setStopEnabled(bool enabled) {
    if (ToolbarButton* stop = Toolbar1.button(kStopButton)) stop->setEnabled(enabled);
}

QString frmPrefsForwards::optionValue(const QString& name, int index) {
    const Control* control = Controls.find(name, index);
    return control ? control->valueText() : QString();
}

bool frmPrefsForwards::isMailboxListed(const QString& mailbox) {
    return MailboxNames().contains(mailbox);
}

QStringList frmPrefsForwards::MailboxNames() {
    QStringList names;
    for (int i = 1; i <= Mailboxes.count(); ++i)
        names.append(Mailboxes.item(i)->subItem(1));
    return names;
}

QString frmPrefsForwards::SelectedMailboxName() {
    const ListItem* row = Mailboxes.selectedItem();
    return row ? row->subItem(1) : QString();
}

std::vector<core::FilterRecord> frmPrefsForwards::filterRows() {
    std::vector<core::FilterRecord> rows;
    for (int i = 1; i <= lFilters.count(); ++i) {
        const ListItem& row = *lFilters.item(i);
        // A row without sub-items holds no record.
        if (!row.hasSubItems()) continue;
        rows.push_back(
            {row.checked(), row.subItem(1), row.subItemTag(1), row.subItem(2), row.subItemTag(2)});
    }
    return rows;
}

QString frmPrefsForwards::profileFolder() {
    return core::ProfileFolder(lProfile.caption());
}

void frmPrefsForwards::AddToList(const store::MessageRecord& record, const QString& listName) {
    AddToList(record.line(), listName);
}

void frmPrefsForwards::startWelcomeTimer() {
    Timer4.setEnabled(true);
}

void frmPrefsForwards::purgeList(const QString& listName) {
    // An empty name would delete the selected rows instead.
    if (!listName.isEmpty()) messageLists_.DeleteMessages(listName);
}

bool frmPrefsForwards::hasPendingMarks(const QString& listName) {
    return messageLists_.hasPendingMarks(listName);
}

} // namespace mainwindow
