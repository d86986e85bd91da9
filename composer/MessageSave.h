#pragma once
// The composer's save: the message's files in its account's folder and its record in the
// profile's Mail Out index. No window here: the composer hands over what its boxes and editor
// hold and shows the outcome.

#include "store/MessageData.h"
#include "store/MessageRecord.h"

#include <QString>

namespace composer {

// What the composer holds.
struct ComposedMessage {
    QString to, from, cc, bcc, subject;
    QString attachTitles; // "; "-joined titles of the attachment box
    QString attachPaths;  // "; "-joined full source paths beside them
    QString account;      // the sending mailbox chosen
    bool html = true;
    QString htmlSource; // the editor's document (HTML mode)
    QString bodyText;   // the plain text of the document's body (text mode)
    // The Content-IDs of the attachments the page shows as pictures, by their titles: they go
    // into the side file under the names the attachments are stored as.
    QList<store::AttachmentContentId> contentIds;
};

struct SaveRequest {
    QString profileFolder;
    QString profileName;
    QString messageId;      // the source message's Id
    QString messageIdSaved; // the Id the message is stored under; "" when it is new
    store::MessageStatus folder = store::MessageStatus::StatusOutbox;
};

enum class SaveResult {
    Saved,
    Empty,       // an HTML document with no source: nothing written
    NoAccount,   // no sending mailbox chosen: nothing written
    WriteFailed, // the page or its side file could not be written: the index is untouched
    IndexFailed, // the files are written but the index could not take the record
};

struct SaveOutcome {
    SaveResult result = SaveResult::Empty;
    QString id; // the Id saved under
    store::MessageRecord record;
    bool appended = false;      // the record is a new line of the index
    bool statusChanged = false; // an existing line changed its status
};

// The date the record's Date field holds: one fixed form, whatever the desktop's.
inline constexpr const char* kSavedDateFormat = "dd/MM/yyyy";

// Stores the message. A new message takes the source's Id, or that Id followed by 1, 2, ...,
// the first whose page is free in the account's folder and which no Mail Out record holds; an
// edit keeps its Id and replaces the line of its own Id and Account in place (lines of fewer
// than 10 fields are dropped), or appends when that line has gone.
SaveOutcome SaveComposedMessage(const SaveRequest& request, const ComposedMessage& message);

} // namespace composer
