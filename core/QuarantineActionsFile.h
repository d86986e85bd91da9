#pragma once
// The actions for a message with a prohibited attachment, as a pickup reads them from
// attadv<profile>.prf, the option file of the blocked-attachment dialog. Lines are found by
// name alone (the index is not read); a box counts as ticked only with the value "1". A missing
// file leaves every action off.

#include <QString>

namespace core {

struct QuarantineActions {
    bool bQuarantineDelete = false;  // "Delete the message from the Server"
    bool bDontProcess = false;       // "Don't process any Rules or Filters"
    bool bQuarantineForward = false; // forward the message to CheckerAddress
    bool bQuarantineReply = false;   // reply with QuarantineReplyFile
    // The reply message file, unescaped; set only when it names an existing file.
    QString QuarantineReplyFile;
    // The reply's From address as stored (escaped); set only when valid.
    QString QuarantineReplyFrom;
    // The inspection address, unescaped; set only when valid.
    QString CheckerAddress;
};

// Addresses are taken only when what will be sent — the unescaped value — is a valid address.
QuarantineActions ReadQuarantineActions(const QString& path);

} // namespace core
