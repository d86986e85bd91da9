#pragma once
// What the pickup knows of the received message it is storing, from the download to its inbox
// record: made afresh for every message, read by the screening and filter steps that run while
// the message is stored.

#include "platform/mime/MailMessage.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace engine {

struct ReceivedMessage {
    // The downloaded message (the session's item at nIndex) and the paths of its files.
    std::shared_ptr<platform::mime::MailMessage> message;
    QString bodyFile;
    QString dataFile;

    QString format;      // "html" when the message has HTML parts, else "text"
    QString detailsText; // MessageDetailsText of the message

    // The names its attachments are kept under, in the message's order, and their side-file
    // lines (escaped Content-ID "," escaped name, each ended by CR LF).
    QStringList attachmentNames;
    QString attachmentHeaders;
    QSet<QString> takenNames; // the names so far, for StoredAttachmentName

    bool bForwardedByFilter = false; // a matched filter forwarded it
    bool bAutoReplied = false;       // an automatic reply was handed on for it
    bool bCheckerForwarded = false;  // screening asked for the checker copy
    bool bHasProhibited = false;     // one of its attachments is of a prohibited type
    bool bStoppedByFilter = false;   // a matched filter stopped the filters after it

    // What attachment screening found: the prohibited attachments' names and the warning block
    // naming them (empty when none is prohibited); the attachments forwards may carry, with
    // their side-file lines, and those of them within the size limit.
    QStringList prohibitedAttachments;
    QString ProhibitedAttachmentWarning;
    QStringList ForwardableAttachments;
    QString ForwardableAttachmentHeaders;
    QStringList SizedForwardableAttachments;
};

} // namespace engine
