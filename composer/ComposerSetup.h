#pragma once
// What the composer starts with when it opens a stored message: the working copy's name, the
// recipients of an edit or a reply, and the attachments taken over. No window here.

#include "store/MessageData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace composer {

// The parts of the selected list row the composer reads.
struct ComposerSource {
    QString caption;       // status caption: " (drafts)" for a draft
    QString id;            // the message's Id
    QString attachments;   // stored attachment names, "; "-joined
    QString bodyExtension; // ".txt" for a text message
    QString to;            // To column (with the sending account when that differs)
    QString account;       // the message's mailbox
    QString from;          // From column
    QString subject;       // Subject column
};

// The first "temp<N>.htm" of `folder` (N = 0, 1, ...) that does not exist yet.
QString FreeWorkingCopy(const QString& folder);

// True when the side file's recipient lines say more than `column` alone: at least three
// lines, and line 0 is set and differs from `column` (exactly), or line 1 or 2 is set.
bool TakesRecipientLines(const QStringList& lines, const QString& column);

// The To list of a reply to all: line 0 when it already holds the sender (letter case aside),
// else the sender followed by "; " and line 0.
QString ReplyAllTo(const QString& sender, const QString& line0);

// Whom a reply goes to: the From column when it holds an address, else no one. A sender that
// gave no address (a bounce's "Mail Delivery System <>") is listed by its name, which no reply
// can be sent to.
QString ReplySender(const QString& fromColumn);

// A header text as the one-line boxes and the side file's lines can hold it: CR and LF dropped.
QString OneLine(QString text);

struct TakenAttachments {
    QStringList titles;
    QStringList paths;
};
// The stored attachment files of the message `id` in `folder` (with its trailing "/") that
// exist, in the order of the "; "-joined `names`.
TakenAttachments ExistingAttachments(const QString& folder, const QString& id,
                                     const QString& names);

// The attachments of `ids` that the page shows as pictures ("cid:<id>" in it), "; "-joined.
QString PicturesOfPage(const QByteArray& page, const QList<store::AttachmentContentId>& ids);

} // namespace composer
