#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "store/MessageListState.h"
#include "store/MessagePaths.h"

namespace store {

MessageLists::MessageLists(MessageListHost& host, MessageListControl& mailIn,
                           MessageListControl& mailOut)
    : host_(host), mailIn_(new ListState{kMailIn, mailIn, QStringLiteral("Reading Inbox Data...")}),
      mailOut_(new ListState{kMailOut, mailOut, QStringLiteral("Reading Outbox Data...")}) {}

MessageLists::~MessageLists() = default;

MessageLists::ListState* MessageLists::stateOf(const QString& list) const {
    if (list == kMailIn) return mailIn_.get();
    if (list == kMailOut) return mailOut_.get();
    return nullptr;
}

QString MessageLists::indexOf(const ListState& list) const {
    return IndexOfList(host_.profileFolder(), host_.profileName(), list.name);
}

QSet<QString>& MessageLists::pendingMarks(ListState& list) {
    const QString index = indexOf(list);
    if (list.marksIndex != index) {
        list.marks.clear();
        list.marksIndex = index;
    }
    return list.marks;
}

bool MessageLists::hasPendingMarks(const QString& list) const {
    const ListState* state = stateOf(list);
    return state && !state->marks.isEmpty() && state->marksIndex == indexOf(*state);
}

qint64 MessageLists::lastArrivalKey(const QString& list) const {
    const ListState* state = stateOf(list);
    return state ? state->lastKey : 0;
}

void MessageLists::addRecord(ListState& list, const RecordView& record,
                             const MessageViewFilter& filter) {
    const QStringView account = record.field(RecordField::Account);
    if (!filter.shows(record.statusNumber(), account)) return;
    MessageListRowView row(record);
    row.arrivalKey = ++list.lastKey;
    if (!list.marks.isEmpty() &&
        list.marks.contains(messageKey(account.toString(), row.id.toString())))
        row.markDeleted();
    list.control.addRowView(row);
}

void MessageLists::AddToList(const QString& strData, const QString& sTab) {
    const std::optional<RecordView> record = RecordView::split(strData);
    ListState* list = stateOf(sTab);
    if (!record || !list) return;
    pendingMarks(*list);
    addRecord(*list, *record, host_.viewFilter());
}

void MessageLists::fill(ListState& list, const QString& indexPath) {
    const MessageViewFilter filter = host_.viewFilter();
    pendingMarks(list);
    list.control.beginFill();
    platform::forEachLineOfFile(indexPath, [&](QStringView line) {
        if (const std::optional<RecordView> record = RecordView::split(line))
            addRecord(list, *record, filter);
    });
    list.control.endFill();
}

// `remembered`: the messageKey of the row that was selected.
void MessageLists::restoreSelection(ListState& list, const std::optional<QString>& remembered) {
    MessageListControl& lv = list.control;
    // The tool bar and the click belong to the list on screen; the other list only keeps its own
    // rows and preview in order.
    const bool onScreen = host_.listOnScreen() == list.name;
    if (host_.loading() && lv.rowCount() > 0) lv.setRowSelected(1, false);
    if (lv.rowCount() == 0 || host_.loading()) {
        if (onScreen) host_.setMessageButtons(false);
        host_.showWelcomePage(list.name);
        return;
    }
    if (onScreen) host_.setMessageButtons(true);
    lv.setRowSelected(1, false);
    if (remembered) {
        // The Id first: a refill of a long list may look at every row.
        const QStringView id = QStringView(*remembered).sliced(remembered->indexOf(u'\n') + 1);
        for (int row = 1; row <= lv.rowCount(); ++row) {
            if (lv.rowId(row) == id &&
                messageKey(lv.rowAccount(row), lv.rowId(row)) == *remembered) {
                lv.selectRow(row);
                return;
            }
        }
    }
    const int last = lv.rowCount();
    lv.selectRow(last);
    showSelectedRow(list, last);
}

void MessageLists::showSelectedRow(const ListState& list, int row) {
    if (row > 0 && host_.listOnScreen() == list.name)
        host_.clickRow(list.name, row);
    else
        host_.showWelcomePage(list.name); // what it showed may be gone
}

void MessageLists::ShowList(const QString& sList) {
    ListState* list = host_.runInProgress() ? nullptr : stateOf(sList);
    if (list) {
        host_.UpdateStatus(list->readingText);
        platform::eventPump().pump();
        host_.setWaitPointer(true);
        const int selected = list->control.selectedRow();
        std::optional<QString> remembered;
        if (selected)
            remembered =
                messageKey(list->control.rowAccount(selected), list->control.rowId(selected));
        list->control.removeAllRows();
        const QString index = indexOf(*list);
        if (!index.isEmpty() && platform::fileSystem().fileExists(index)) {
            fill(*list, index);
            restoreSelection(*list, remembered);
        }
    }
    host_.setWaitPointer(false);
    host_.UpdateStatus(QString());
}

void MessageLists::HideKeyColumn(MessageListControl& lv) {
    if (lv.keyColumnWidth() <= 0) return;
    lv.setKeyColumnWidth(0);
    host_.ArrangePanes();
}

} // namespace store
