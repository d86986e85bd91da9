#pragma once
// The MessageId of a message on the server: the base name of its files in the mailbox folder
// and the key of its record. It comes from the server's unique id when that serves, else from a
// checksum of sender and subject plus the message's size. Because a message is looked up by its
// id, the id also carries the duplicate memory from one pickup to the next.
//
// Ids are made of ASCII letters, digits and "_" only, since they become file names.

#include "engine/IdTable.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace engine {

// The id a server's unique id gives: its letters, digits and "_"; empty when none are left
// (the fallback id then serves).
QString MessageIdFromUid(const QString& uid);

// The checksum of sender and subject: the sum of the Windows-1252 codes of the two texts, each
// reduced to its letters, digits and "_" (a text with none of them is used whole), padded from
// each other to the length both had together, and interleaved. When one of them reduces to
// nothing, the other reduced text instead (empty when both are empty).
std::variant<long long, QString> MessageKeyChecksum(const QString& fromAddr,
                                                    const QString& subject);

// The id of a message whose server id cannot serve: the decimal checksum plus the size, followed
// by the first 12 letters, digits and "_" of the sender address ("1821ab"). With an empty sender
// or subject the checksum is the sum of the codes of the text there is, and a sender without
// such characters gives the key "_", so the id is never empty and never digits alone.
QString FallbackMessageId(const QString& fromAddr, const QString& subject, qint64 size);

// What a mailbox's message loop knows of one id, in the id's value in an IdTable: the low four
// bits are its marks, the rest a 60-bit hash of the Date its record holds, as stored (the loop
// only asks whether two Dates are the same, and a mailbox of many thousand messages need not
// keep their texts). A mailbox's ids are each met and recorded in one pickup: one entry holds
// both.
namespace IdMarks {
enum : quint64 { Seen = 1, Given = 2, Recorded = 4, Outgoing = 8, All = 15 };
}

// The cleaned server ids met in one mailbox's message loop. Comparison is exact (case counts).
class SeenMessageIds {
public:
    // reset: the list is emptied, and the result is true. Otherwise false for an empty id or one
    // already in the list; else the id joins the list and the result is true.
    bool IsNewMessageId(const QString& id, bool reset);
    bool contains(const QString& id) const { return has(id, IdMarks::Seen); }

private:
    friend class MessageIds;
    bool has(const QString& id, quint64 marks) const {
        const qsizetype entry = ids_.indexOf(id);
        return entry >= 0 && (ids_.value(entry) & marks) != 0;
    }
    void mark(const QString& id, quint64 marks) { ids_.value(ids_.insert(id)) |= marks; }

    // The seen ids, and the marks MessageIds keeps beside them.
    IdTable ids_;
};

// The ids of one mailbox's message loop: the ones given so far and the ones on record.
class MessageIds {
public:
    // Starts a loop: forgets the ids of an earlier one and reads, once, the Ids of the records
    // of `mailbox` in the Mail In index at `inboxIndex`, and those of the Mail Out index at
    // `outboxIndex` (the copies, replies and drafts whose files the mailbox's folder holds): a
    // received message never takes an id whose files an outgoing message holds.
    void beginLoop(const QString& inboxIndex, const QString& mailbox,
                   const QString& outboxIndex = {});

    // The id of the next message in server order. The cleaned unique id when it is not empty,
    // was not given yet in this loop and no record of it holds another Date than `date` (the
    // message's Date header); otherwise the fallback id, with "_2", "_3", ... added when an
    // earlier message of the loop already has it, or when a record of that id holds another Date:
    // the message stored under it is another one, which may have left the server while this one
    // stayed. Ids are given in server order, so a server that lists the same messages gives them
    // the same ids in the next pickup.
    QString giveId(const QString& uid, const QString& fromAddr, const QString& subject, qint64 size,
                   const QString& date = {});
    // The id giveId would give now, without giving it: what a message further on is likely to
    // get (messages between that are given the same id first change it).
    QString peekId(const QString& uid, const QString& fromAddr, const QString& subject, qint64 size,
                   const QString& date = {}) const;

    // True when the index held a record of this id at the start of the loop or the loop has
    // appended one since.
    bool isRecorded(const QString& id) const { return seen_.has(id, IdMarks::Recorded); }
    // The loop appended the record of `id`, whose message has the Date header `date` and keeps
    // its attachments under `attachmentNames`.
    void addRecorded(const QString& id, const QString& date = {},
                     const QStringList& attachmentNames = {});
    // True when the file `fileName` of the mailbox folder belongs to a recorded message other
    // than `id` (files are named by the id followed by an ending or an attachment's name).
    bool isAnotherMessagesFile(const QString& id, const QString& fileName) const;

    SeenMessageIds& seen() { return seen_; }

private:
    // giveId's choice, without its marks; `fromServer`: the id is the cleaned unique id.
    QString nextId(const QString& uid, const QString& fromAddr, const QString& subject, qint64 size,
                   const QString& date, bool& fromServer) const;
    // addRecorded with the Date as the record stores it (escaped).
    void addRecord(QStringView id, QStringView storedDate, const QStringList& attachmentNames);

    // True when the loop gave `id`.
    bool isGiven(const QString& id) const { return seen_.has(id, IdMarks::Seen | IdMarks::Given); }
    bool isRecordedOrOutgoing(const QString& id) const {
        return seen_.has(id, IdMarks::Recorded | IdMarks::Outgoing);
    }

    // Every id the loop met, gave or found on record, with its marks (IdMarks).
    SeenMessageIds seen_;
    // A stored attachment's file name -> its owner's entry in seen_ + 1 (0: an outgoing message).
    IdTable owners_;
};

} // namespace engine
