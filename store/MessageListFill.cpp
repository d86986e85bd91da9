#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "store/LinesDigest.h"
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

// A refill of a list that already shows rows of its index: the rows from the first that shows
// exactly what the fill would make, in the same order, stay as they are; from the first that
// differs on, the rest go and their records get rows anew. So the refill at the end of a pickup,
// whose rows the list took in one by one as they were stored, makes no row again and leaves the
// view's layout, its scroll and its selection alone, however long the list.
class MessageLists::Refill {
public:
    explicit Refill(MessageListControl& lv) : lv_(lv) {}

    // True when row `kept_ + 1` shows `row` already: it stays. A kept row keeps its arrival
    // key, so only rows whose keys grow in the order of the index stay, and the keys given anew
    // are larger still: sorting on the key still gives the order of the index.
    bool keeps(const MessageListRowView& row) {
        if (!adding_) {
            const std::optional<qint64> key =
                kept_ < lv_.rowCount() ? lv_.keyOfRowShowing(kept_ + 1, row) : std::nullopt;
            if (key && *key > lastKept_) {
                lastKept_ = *key;
                ++kept_;
                return true;
            }
            dropFrom(kept_ + 1);
            lv_.beginFill();
            adding_ = true;
        }
        return false;
    }
    void finish() {
        if (adding_)
            lv_.endFill();
        else
            dropFrom(kept_ + 1);
    }

private:
    void dropFrom(int first) {
        if (first == 1) {
            lv_.removeAllRows();
            return;
        }
        QList<int> rows;
        for (int row = first; row <= lv_.rowCount(); ++row)
            rows.append(row);
        if (!rows.isEmpty()) lv_.removeRows(rows);
    }

    MessageListControl& lv_;
    int kept_ = 0;
    qint64 lastKept_ = 0;
    bool adding_ = false;
};

void MessageLists::addRecord(ListState& list, const RecordView& record,
                             const MessageViewFilter& filter, Refill* refill) {
    const QStringView account = record.field(RecordField::Account);
    if (!filter.shows(record.statusNumber(), account)) return;
    MessageListRowView row(record);
    if (!list.marks.isEmpty() &&
        list.marks.contains(messageKey(account.toString(), row.id.toString())))
        row.markDeleted();
    if (refill && refill->keeps(row)) return;
    row.arrivalKey = ++list.lastKey;
    list.control.addRowView(row);
}

void MessageLists::AddToList(const QString& strData, const QString& sTab) {
    ListState* list = stateOf(sTab);
    if (!list) return;
    pendingMarks(*list);
    const MessageViewFilter filter = host_.viewFilter();
    // The line was just appended to the index: the rows are still what a fill would make of the
    // index once this row is added. Whether it really landed there, as this very line, is
    // settled by the next purge, which reads the index.
    if (list->shownFrom && list->shownFrom->index == indexOf(*list) &&
        list->shownFrom->filter == filter)
        list->shownFrom->lines.add(strData);
    else
        list->shownFrom.reset();
    if (const std::optional<RecordView> record = RecordView::split(strData))
        addRecord(*list, *record, filter);
}

void MessageLists::fill(ListState& list, const QString& indexPath) {
    const MessageViewFilter filter = host_.viewFilter();
    pendingMarks(list);
    Refill refill(list.control);
    ListState::Source source{indexPath, filter, {}};
    const bool read = platform::forEachLineOfFile(indexPath, [&](QStringView line) {
        source.lines.add(line);
        if (const std::optional<RecordView> record = RecordView::split(line))
            addRecord(list, *record, filter, &refill);
    });
    refill.finish();
    // Rows with pending marks show more than the index: they stay marked until a purge.
    list.shownFrom.reset();
    if (read && list.marks.isEmpty()) list.shownFrom = std::move(source);
}

bool MessageLists::showsAlready(const ListState& list, const LinesDigest& lines) const {
    return list.shownFrom && list.shownFrom->lines == lines &&
           list.shownFrom->index == indexOf(list) && list.shownFrom->filter == host_.viewFilter();
}

std::optional<MessageLists::Selection> MessageLists::selectionOf(const ListState& list) const {
    const int row = list.control.selectedRow();
    if (!row) return std::nullopt;
    return Selection{messageKey(list.control.rowAccount(row), list.control.rowId(row)), row};
}

// `remembered`: the row that was selected, found again by its messageKey.
void MessageLists::restoreSelection(ListState& list, const std::optional<Selection>& remembered) {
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
        const QString& key = remembered->key;
        const QStringView id = QStringView(key).sliced(key.indexOf(u'\n') + 1);
        const auto shows = [&](int row) {
            return lv.rowId(row) == id && messageKey(lv.rowAccount(row), lv.rowId(row)) == key;
        };
        // Where it was, most often: a refill that kept the rows before it kept it there.
        if (remembered->row <= lv.rowCount() && shows(remembered->row)) {
            lv.selectRow(remembered->row);
            return;
        }
        for (int row = 1; row <= lv.rowCount(); ++row) {
            if (shows(row)) {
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
        const std::optional<Selection> remembered = selectionOf(*list);
        const QString index = indexOf(*list);
        if (!index.isEmpty() && platform::fileSystem().fileExists(index)) {
            fill(*list, index);
            restoreSelection(*list, remembered);
        } else {
            // No index holds no records: the empty list is what an empty index would show, and a
            // purge after the first pickup into it need not fill it again.
            list->control.removeAllRows();
            list->shownFrom.reset();
            if (!index.isEmpty() && list->marks.isEmpty())
                list->shownFrom = ListState::Source{index, host_.viewFilter(), {}};
        }
    }
    host_.setWaitPointer(false);
    host_.UpdateStatus(QString());
}

void MessageLists::showListRead(ListState& list, const LinesDigest& lines) {
    if (host_.runInProgress() || !showsAlready(list, lines)) {
        ShowList(list.name);
        return;
    }
    // The rows are what the refill would leave: only the selection is settled as it settles it.
    restoreSelection(list, selectionOf(list));
    host_.UpdateStatus(QString());
}

void MessageLists::HideKeyColumn(MessageListControl& lv) {
    if (lv.keyColumnWidth() <= 0) return;
    lv.setKeyColumnWidth(0);
    host_.ArrangePanes();
}

} // namespace store
