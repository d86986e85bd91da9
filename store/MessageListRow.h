#pragma once
// One row of a message list, as built from one index record. The Parts of the program that act
// on a message read the row, not the record: its Id gives the message's files together with its
// account, its body extension says which file holds the body, its caption says its state.

#include "store/MessageRecord.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace store {

struct RecordView;

struct MessageListRow {
    QString caption;       // column 1: the status caption, or " Deleted" once marked
    QString icon;          // small icon key of the status ("" for a code outside the table)
    QString id;            // the row's tag: MessageRecord.Id
    QString attachments;   // column 2: the Attachments field as stored
    bool clip = false;     // column 2 shows the "clip" icon (the message has attachments)
    QString bodyExtension; // column 2's tag: ".txt" for a text message, ".htm" otherwise
    QString to;            // column 3: To, with the sending account when that differs from it
    QString account;       // column 3's tag: MessageRecord.Account
    QString from;          // column 4
    QString subject;       // column 5
    QString date;          // column 6
    qint64 arrivalKey = 0; // column 7 (kept hidden): the order in which rows came in
    bool marked = false;   // greyed out for deletion

    // The row of a record, with no arrival key yet.
    static MessageListRow of(const MessageRecord& record);

    // Gives the row the deletion mark: the " Deleted" caption, the "deleted" icon, greyed.
    void markDeleted();
    // The text of column 7.
    QString arrivalKeyText() const { return QString::number(arrivalKey); }
};

// The same row as views: into the index line, the status table, and a buffer of the row's own
// for the texts the line does not hold as shown (unescaped, or To with its account). A list fill
// makes one per line and copies nothing the list does not keep. The views live as long as the
// row and what it was made from.
struct MessageListRowView {
    QStringView caption;
    QStringView icon;
    QStringView id;
    QStringView attachments;
    bool clip = false;
    QStringView bodyExtension;
    QStringView to;
    QStringView account;
    QStringView from;
    QStringView subject;
    QStringView date;
    qint64 arrivalKey = 0;
    bool marked = false;

    // The row of a record, with no arrival key yet: what MessageListRow::of gives.
    explicit MessageListRowView(const RecordView& record);
    explicit MessageListRowView(const MessageListRow& row);
    MessageListRowView(const MessageListRowView&) = delete;
    MessageListRowView& operator=(const MessageListRowView&) = delete;

    MessageListRow toRow() const;
    void markDeleted();

private:
    QVarLengthArray<QChar, 256> built_;
};

// The column that holds the arrival key, counted from 1, and the number of columns of a list.
inline constexpr int kArrivalKeyColumn = 7;
inline constexpr int kMessageListColumns = 7;

} // namespace store
