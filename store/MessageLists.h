#pragma once
// The two message lists, "Mail In" and "Mail Out": filling them from their index files, adding
// the rows of new records, and deleting and purging messages. The main window owns one of these
// and forwards its ShowList, AddToList, HideKeyColumn and DeleteMessages to it.
//
// Each list keeps two things of its own beyond its rows:
// - an arrival counter that only grows, so every row added to it gets a key no other row of it
//   holds, and the keys order as numbers in the order the rows came in;
// - its pending deletion marks: the messages (Account and Id) of rows the user deleted while a
//   run held the index files. They stay pending, and their rows stay marked across refills, until
//   a deletion or a purge of that list has removed those records from the index. They belong to
//   the index they were made on and are forgotten when the list shows another profile.

#include "store/LinesDigest.h"
#include "store/MessageListControl.h"
#include "store/MessageListHost.h"
#include "store/MessageRecord.h"
#include "store/RecordView.h"

#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace store {

class MessageLists {
public:
    // The host and both controls must outlive this object.
    MessageLists(MessageListHost& host, MessageListControl& mailIn, MessageListControl& mailOut);
    ~MessageLists();
    MessageLists(const MessageLists&) = delete;
    MessageLists& operator=(const MessageLists&) = delete;

    // Refills "Mail In" or "Mail Out" from its index file, keeping the selected message
    // selected. Does nothing but clear the status text while a run is in progress, or for any
    // other list name. A refill of the list that is not on screen leaves the tool bar and the
    // list on screen alone.
    void ShowList(const QString& sList);
    // Adds the row of one index line to the list named sTab, unless the line is no record, the
    // View menu hides it, or sTab names no list.
    void AddToList(const QString& strData, const QString& sTab);
    // Keeps the arrival-key column of `lv` hidden: when it has been widened, back to 0 and the
    // window laid out again.
    void HideKeyColumn(MessageListControl& lv);

    // list "": deletes the selected rows of the list on screen with their records and files; while
    // a run is in progress it only marks them (pending marks). "Mail In" / "Mail Out": purges
    // that list of records of status 3, records older than its keep-copies limit and records
    // whose rows carry a pending mark. A record's files are deleted only once the new index is in
    // place; when the index cannot be rewritten nothing is deleted, nothing changes in the list
    // and the user is told.
    void DeleteMessages(const QString& list);

    // True while rows of the list have pending deletion marks. The pickup purges "Mail In" at its
    // end when this holds for it.
    bool hasPendingMarks(const QString& list) const;

    // The last arrival key given in a list (10000 before the first row).
    qint64 lastArrivalKey(const QString& list) const;

private:
    struct ListState;
    struct DeletionPlan;

    ListState* stateOf(const QString& list) const;
    QString indexOf(const ListState& list) const;
    // The list's pending marks, forgotten first when they were made on another index.
    QSet<QString>& pendingMarks(ListState& list);
    class Refill;
    void addRecord(ListState& list, const RecordView& record, const MessageViewFilter& filter,
                   Refill* refill = nullptr);
    void fill(ListState& list, const QString& indexPath);
    // ShowList of a list whose index was just read whole, as `lines`: when the rows are known to
    // be what a fill would make of those lines, they are left as they are and only the selection
    // is settled; otherwise a ShowList.
    void showListRead(ListState& list, const LinesDigest& lines);
    bool showsAlready(const ListState& list, const LinesDigest& lines) const;
    // The selected row: its messageKey, and where it was.
    struct Selection {
        QString key;
        int row = 0;
    };
    std::optional<Selection> selectionOf(const ListState& list) const;
    void restoreSelection(ListState& list, const std::optional<Selection>& remembered);
    // Shows `row` (the selected one; 0 for none) in the preview as a click on it does, when the
    // list is on screen; otherwise the preview of its page shows the welcome page.
    void showSelectedRow(const ListState& list, int row);

    void markSelectedRows(ListState& list);
    void rewriteWithout(ListState& list, bool purge);
    void applyDeletion(ListState& list, const DeletionPlan& plan, bool purge);
    void deleteFiles(const DeletionPlan& plan);

    MessageListHost& host_;
    std::unique_ptr<ListState> mailIn_;
    std::unique_ptr<ListState> mailOut_;
};

} // namespace store
