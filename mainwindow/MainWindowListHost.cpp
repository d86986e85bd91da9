/*
 * Answers the message lists' questions from the main window's controls and carries out their
 * requests on its tool bar, previews and pointer. Calls that take a list name treat store::kMailIn
 * as one list and any other name as the second. The one state kept here is whether this host has
 * set the wait pointer.
 */
#include "mainwindow/MainWindowListHost.h"

#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/page/BrowserView.h"
#include "platform/page/WebPageView.h"
#include "store/MessagePaths.h"

#include <QGuiApplication>

namespace mainwindow {

namespace {
constexpr int kFirstMessageButton = 3;
constexpr int kLastMessageButton = 7;
constexpr int kLastButtonOfAList = 5; // Reply and Forward; Edit and Att'mts go with the preview
} // namespace

// A host destroyed while waiting would otherwise leave the wait pointer on for the whole
// application.
MainWindowListHost::~MainWindowListHost() {
    if (waiting_) QGuiApplication::restoreOverrideCursor();
}

QString MainWindowListHost::profileFolder() const {
    return core::ProfileFolder();
}

QString MainWindowListHost::profileName() const {
    return core::ProfileName();
}

bool MainWindowListHost::runInProgress() const {
    return w_.bBusy;
}

bool MainWindowListHost::loading() const {
    return w_.bLoading;
}

QString MainWindowListHost::listOnScreen() const {
    return w_.TabStrip1.selectedCaption();
}

store::MessageViewFilter MainWindowListHost::viewFilter() const {
    using store::StatusView;
    store::MessageViewFilter filter;
    const std::pair<StatusView, const MenuItem*> groups[] = {
        {StatusView::Sent, &w_.mnuViewSent},           {StatusView::Outbox, &w_.mnuViewOutbox},
        {StatusView::Forwarded, &w_.mnuViewForwarded}, {StatusView::Unmatched, &w_.mnuViewHeld},
        {StatusView::Drafts, &w_.mnuViewDrafts},
    };
    for (const auto& [group, item] : groups)
        filter.setGroupChecked(group, item->checked());
    // Menu indexes and account positions are separate numberings: with indexes 0 and 2, item 2 is
    // account 1. The same `indexes` list drives both loops, so names and check marks stay paired.
    const QList<int> indexes = w_.mnuViewAccountsSub.indexes();
    QStringList mailboxes;
    for (int index : indexes)
        mailboxes.append(w_.mnuViewAccountsSub[index].caption());
    filter.setAccounts(mailboxes);
    for (int i = 0; i < indexes.size(); ++i)
        filter.setAccountChecked(i, w_.mnuViewAccountsSub[indexes[i]].checked());
    return filter;
}

// Without a value there is no day limit, which differs from a limit of 0 days.
std::optional<double> MainWindowListHost::keepDays(const QString& list) const {
    const bool in = list == store::kMailIn;
    const OptionButton& limited = in ? w_.PDelete[1] : w_.PRDelete[1];
    if (limited.valueText() != u"True") return std::nullopt;
    const ComboBox& days = in ? w_.PCboDeleteDays[0] : w_.PCboRDeleteDays[0];
    return core::ToNumber(days.valueText()).orZero();
}

void MainWindowListHost::UpdateStatus(const QString& text) {
    w_.UpdateStatus(text);
}

void MainWindowListHost::setWaitPointer(bool waiting) {
    // Qt stacks override cursors, so a repeated true would push a second one that a single restore
    // leaves behind.
    if (waiting == waiting_) return;
    waiting_ = waiting;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// Not symmetrical: false disables buttons 3 to 7, while true enables 3 to 5 and leaves 6 and 7 as
// they are.
void MainWindowListHost::setMessageButtons(bool enabled) {
    for (int number = kFirstMessageButton; number <= kLastMessageButton; ++number) {
        if (!enabled)
            w_.EnableToolbarButton(number, false);
        else if (number <= kLastButtonOfAList)
            w_.EnableToolbarButton(number, true);
    }
}

void MainWindowListHost::showWelcomePage(const QString& list) {
    platform::WebPageView* viewer = list == store::kMailIn ? w_.Viewer2 : w_.Viewer1;
    if (viewer) viewer->navigate(core::programFolder() + QStringLiteral("/welcome.htm"));
}

void MainWindowListHost::clickRow(const QString& list, int row) {
    // One handler shows a row of either list in the preview of its page.
    ListView& view = list == store::kMailIn ? w_.ListView2 : w_.ListView1;
    // A row number that yields no item is ignored.
    if (ListItem* item = view.item(row)) w_.ListView2_ItemClick(item);
}

void MainWindowListHost::ArrangePanes() {
    w_.ArrangePanes();
}

} // namespace mainwindow
