#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/TextFile.h"
#include "store/DayNumber.h"
#include "store/IndexFile.h"
#include "store/MessageListState.h"
#include "store/MessagePaths.h"
#include "store/RecordView.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace store {

namespace {

// A record a purge drops for its age: older than the limit, unless it is a draft or waits to be
// sent, which are no copies kept (`agesUnsent` false: Mail Out).
bool agedOut(const RecordView& record, std::optional<double> cutoff, bool agesUnsent) {
    return cutoff && record.dayNumber() < *cutoff &&
           (agesUnsent || !isUnsentCode(record.field(RecordField::Status).toString()));
}

// A purge with no row marked, looked at a block at a time: the lines of an index already written
// as a rewrite writes it, when the purge would drop none of them; nullopt when it would change
// the index, or when the index cannot be read.
std::optional<LinesDigest> untouchedByPurge(const QString& index, std::optional<double> cutoff,
                                            bool agesUnsent) {
    const QString deletedCode = statusCode(MessageStatus::StatusDeleted);
    LinesDigest lines;
    bool drops = false;
    platform::BytesSeen seen;
    const bool read = platform::forEachLineOfFile(
        index,
        [&](QStringView line) {
            if (drops) return;
            lines.add(line);
            const std::optional<RecordView> record = RecordView::split(line);
            drops = !record || record->field(RecordField::Id).isEmpty() ||
                    record->field(RecordField::Status) == deletedCode ||
                    agedOut(*record, cutoff, agesUnsent);
        },
        &seen);
    if (!read || drops || !seen.asWritten()) return std::nullopt;
    return lines;
}

} // namespace

// What one rewrite decided, carried from the line editor to the moment the new index is in
// place.
struct MessageLists::DeletionPlan {
    // Of each record taken out of the index, in index order, what names its files: a deletion of
    // 100,000 records keeps no more of them than that.
    struct Dropped {
        QString account;
        QString id;
        QString attachments;
    };
    std::vector<Dropped> dropped;

    // Up to this many records of a mailbox, their files are asked about one by one; beyond it,
    // the mailbox folder is read once.
    static constexpr qsizetype kRecordsAskedOneByOne = 16;

    // Which files of `records` are in `folder`, each found once.
    static QStringList existingFiles(const QString& folder, const QList<const Dropped*>& records) {
        platform::FileSystem& fs = platform::fileSystem();
        std::optional<QSet<QString>> present;
        if (records.size() > kRecordsAskedOneByOne) {
            const QStringList listed = fs.fileNames(folder);
            if (listed.isEmpty()) return {};
            present.emplace(listed.cbegin(), listed.cend());
        }
        QStringList found;
        MessageRecord owner;
        for (const Dropped* record : records) {
            owner.Attachments = record->attachments;
            for (const QString& name : MessageFileNames(record->id, owner.attachmentNames())) {
                if (present ? present->contains(name)
                            : fs.fileExists(platform::childPath(folder, name)))
                    found.append(name);
            }
        }
        found.removeDuplicates();
        return found;
    }

    // The index, which holds the records that stay once it is rewritten. Whether one of them
    // owns a file is asked only of the files of dropped records, so they are read only then: a
    // purge that drops nothing costs no look-up of the records it keeps.
    QString index;
    // Of the records that stay: messageKey (with the Id cleaned, as their files are named) ->
    // the Attachments fields of those records, and the lengths of those Ids.
    mutable std::optional<QHash<QString, QString>> kept;
    mutable QSet<qsizetype> keptIdLengths;
    void mapKept() const {
        kept.emplace();
        platform::forEachLineOfFile(index, [this](QStringView line) {
            const std::optional<MessageRecord> record = MessageRecord::parse(line);
            if (!record) return;
            const QString id = platform::cleanIdName(record->Id); // as its files are named
            const QString key = messageKey(record->Account, id);
            const auto same = kept->find(key);
            if (same == kept->end())
                kept->insert(key, record->Attachments);
            else
                *same += QStringLiteral("; ") + record->Attachments;
            keptIdLengths.insert(id.size());
        });
    }
    // The lines read, when the list may already show them all (a purge, of a list filled
    // since): a purge that drops none then needs no refill.
    std::optional<LinesDigest> linesRead;
    bool droppedLines = false; // records, or lines that hold none
    QList<int> rows;           // rows of dropped records, as numbered before any change
    int remembered = 0;        // the selected row of the last dropped record (index order)

    // The selected rows, read once the rewrite reads its lines.
    std::optional<QSet<int>> selectedRows;
    bool isSelected(const MessageListControl& lv, int row) {
        if (!selectedRows) {
            const QList<int> rows = lv.selectedRows();
            selectedRows.emplace(rows.cbegin(), rows.cend());
        }
        return selectedRows->contains(row);
    }

    // The first row of each message, looked up once the rewrite reads its lines.
    std::optional<QHash<QString, int>> rowOfMessage;
    int rowOf(const MessageListControl& lv, const QString& key) {
        if (!rowOfMessage) {
            rowOfMessage.emplace();
            rowOfMessage->reserve(lv.rowCount());
            for (int row = lv.rowCount(); row >= 1; --row)
                rowOfMessage->insert(messageKey(lv.rowAccount(row), lv.rowId(row)), row);
        }
        return rowOfMessage->value(key, 0);
    }

    // True when a record that stays owns the file `fileName` of the folder of `account`: its
    // Id followed by an ending or one of its attachment names.
    bool keptOwns(const QString& account, const QString& fileName) const {
        if (!kept) mapKept();
        for (const qsizetype length : keptIdLengths) {
            if (length >= fileName.size()) continue;
            MessageRecord owner;
            owner.Id = fileName.left(length);
            const auto record = kept->constFind(messageKey(account, owner.Id));
            if (record == kept->constEnd()) continue;
            owner.Attachments = *record;
            if (MessageFileNames(owner.Id, owner.attachmentNames()).contains(fileName)) return true;
        }
        return false;
    }
};

void MessageLists::DeleteMessages(const QString& list) {
    host_.setWaitPointer(true);
    const bool purge = !list.isEmpty();
    ListState* state = stateOf(purge ? list : host_.listOnScreen());
    if (state && (purge || state->control.selectedRow() != 0)) {
        if (!host_.runInProgress())
            rewriteWithout(*state, purge);
        else if (!purge)
            markSelectedRows(*state);
    }
    host_.setWaitPointer(false);
}

void MessageLists::markSelectedRows(ListState& list) {
    list.shownFrom.reset();
    QSet<QString>& marks = pendingMarks(list);
    for (int row : list.control.selectedRows()) {
        list.control.markRowDeleted(row);
        marks.insert(messageKey(list.control.rowAccount(row), list.control.rowId(row)));
    }
}

void MessageLists::rewriteWithout(ListState& list, bool purge) {
    const QString index = indexOf(list);
    if (index.isEmpty()) return;
    std::optional<double> cutoff;
    if (purge) {
        if (const std::optional<double> days = host_.keepDays(list.name))
            cutoff = DayNumberToday() - *days;
    }
    // Drafts and mail waiting to be sent are no copies kept: the age limit passes them over.
    const bool agesUnsent = list.name != kMailOut;
    // Most purges drop nothing, and the rewrite reads the index whole, into fresh memory of its
    // size: the index is looked at a block at a time first, and the rewrite runs only when a line
    // goes (or the index is not yet written as the rewrite writes it).
    if (purge && pendingMarks(list).isEmpty() && !IndexChangesWaiting()) {
        if (const std::optional<LinesDigest> lines = untouchedByPurge(index, cutoff, agesUnsent)) {
            if (list.shownFrom)
                showListRead(list, *lines);
            else
                ShowList(list.name);
            return;
        }
    }
    auto plan = std::make_shared<DeletionPlan>();
    plan->index = index;
    if (purge && list.shownFrom) plan->linesRead.emplace();
    const QSet<QString> marks = pendingMarks(list);
    MessageListControl& lv = list.control;

    // Each line is read through views into it: a purge that keeps every record of a long index
    // copies none of their fields.
    const QString deletedCode = statusCode(MessageStatus::StatusDeleted);
    auto keep = [plan, marks, cutoff, purge, agesUnsent, deletedCode,
                 &lv](QStringView line) -> bool {
        if (plan->linesRead) plan->linesRead->add(line);
        const std::optional<RecordView> record = RecordView::split(line);
        const QStringView id = record ? record->field(RecordField::Id) : QStringView();
        if (id.isEmpty()) {
            plan->droppedLines = true;
            return false;
        }
        const QStringView status = record->field(RecordField::Status);
        const QStringView account = record->field(RecordField::Account);
        const auto key = [&] { return messageKey(account.toString(), id.toString()); };
        bool drop = status == deletedCode;
        int row = 0;
        if (drop) {
            // Waiting for removal: its row, if any, is left as it is.
        } else if (purge) {
            drop =
                agedOut(*record, cutoff, agesUnsent) || (!marks.isEmpty() && marks.contains(key()));
            if (drop) row = plan->rowOf(lv, key());
        } else {
            row = plan->rowOf(lv, key());
            const bool selected = row && plan->isSelected(lv, row);
            drop = selected || marks.contains(key());
            if (selected) plan->remembered = row;
        }
        if (!drop) return true;
        plan->droppedLines = true;
        plan->dropped.push_back({account.toString(), id.toString(),
                                 record->field(RecordField::Attachments).toString()});
        if (row) plan->rows.append(row);
        return false;
    };

    auto done = [this, plan, purge, &list, index](IndexChange result) {
        if (result == IndexChange::Failed) {
            platform::dialogs().messageBox(
                QStringLiteral("The message list could not be saved to %1, so no message was "
                               "deleted.")
                    .arg(index),
                platform::vbExclamation);
            return;
        }
        if (result != IndexChange::Done) return;
        // Every pending mark of the list was in this rewrite: its record is gone or never was.
        pendingMarks(list).clear();
        deleteFiles(*plan);
        applyDeletion(list, *plan, purge);
    };

    RewriteIndexDropping(index, keep, ScratchKind::Tmp, done);
}

// The files of the dropped records are looked for once, a mailbox folder at a time, and only the
// files found are weighed against the records that stay: a folder that holds no file costs no
// look-up of each name a record's files could have.
void MessageLists::deleteFiles(const DeletionPlan& plan) {
    QHash<QString, QList<const DeletionPlan::Dropped*>> recordsOfAccount;
    for (const DeletionPlan::Dropped& record : plan.dropped)
        recordsOfAccount[record.account].append(&record);
    const QString profile = host_.profileFolder();
    for (auto it = recordsOfAccount.cbegin(); it != recordsOfAccount.cend(); ++it) {
        const QString folder = MailboxFolder(profile, it.key());
        if (folder.isEmpty()) continue;
        for (const QString& name : DeletionPlan::existingFiles(folder, it.value()))
            if (!plan.keptOwns(it.key(), name))
                platform::fileSystem().remove(platform::childPath(folder, name));
    }
}

void MessageLists::applyDeletion(ListState& list, const DeletionPlan& plan, bool purge) {
    MessageListControl& lv = list.control;
    // The index lost records: the rows no longer show all of what they were made from.
    if (plan.droppedLines) list.shownFrom.reset();
    QList<int> rows = plan.rows;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    // A row marked during a run goes; any other row is marked and stays until the next refill.
    // Each kind of change comes in one step: a list view shown row by row would lay itself out
    // and repaint once a row.
    QList<int> selected;
    if (!purge) selected = lv.selectedRows();
    const QSet<int> wasSelected(selected.cbegin(), selected.cend());
    QList<int> unselected;
    QList<int> marks;
    QList<int> removals;
    int removedBefore = 0;
    bool rememberedRemoved = false;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int row = *it;
        if (wasSelected.contains(row)) unselected.append(row);
        if (lv.rowCaption(row) == kDeletedRowCaption) {
            removals.append(row);
            if (row < plan.remembered) ++removedBefore;
            if (row == plan.remembered) rememberedRemoved = true;
        } else {
            marks.append(row);
        }
    }
    if (!unselected.isEmpty()) lv.unselectRows(unselected);
    if (!marks.isEmpty()) lv.markRowsDeleted(marks);
    if (!removals.isEmpty()) lv.removeRows(removals);

    if (plan.remembered) {
        // The row after the last one deleted; the first row when that was the last. The preview
        // follows it: left on the deleted message, it would show another message than the one
        // Reply or Delete would act on.
        int next = plan.remembered - removedBefore + (rememberedRemoved ? 0 : 1);
        if (next > lv.rowCount()) next = 1;
        if (next <= lv.rowCount()) {
            lv.selectRow(next);
            showSelectedRow(list, next);
        } else {
            showSelectedRow(list, 0);
        }
    } else if (purge) {
        if (!plan.droppedLines && plan.linesRead)
            showListRead(list, *plan.linesRead);
        else
            ShowList(list.name);
    }
}

} // namespace store
