#pragma once
// The squasher's two profile files as the sender reads them: s<ProfileName>.prf (the squasher
// dialog's option lines, which the size limit shares) and sq<ProfileName>.prf (the addresses
// that get squashed copies). Their paths are ProfileFiles::SquasherOptions and
// ProfileFiles::SquashRecipientList.

#include <QString>
#include <QStringList>

namespace core {

// How a squashed copy is laid out: the option captions of the squasher dialog.
enum class SquashLayout {
    Original = 0,     // "Original (Subj + Msg)"
    AllInSubject = 1, // "All in Subject"
    AllInBody = 2,    // "All in Msg Body"
};

struct SquasherOptions {
    // Characters a squashed copy may hold; may carry a fraction, as the text box gives it.
    double maxLength = 80;
    SquashLayout layout = SquashLayout::Original;
    // The line "PSquashApplyTo,0,True" (the option "ALL forwarded messages"): every recipient
    // gets a squashed copy.
    bool squashAll = false;
};

// The maximum ("PTxtSquashChars" field 2) and the layout (the "PSquashFormat" line whose field
// 2 is "True", its index) and whether all recipients are squashed, from one read of the file; for a
// key met twice the later line wins. A missing file, or a maximum that rounds to 0 or less or to
// more than 32767, gives 80; a layout other than 1 or 2 gives Original.
SquasherOptions ReadSquasherOptions(const QString& path);

// The addresses of the squash list, one per line, as stored; empty lines left out.
QStringList ReadSquashRecipientList(const QString& path);
// Replaces the squash list with the non-empty `entries`, in order; none give an empty file (not
// a missing one). False when the file could not be written; it then stays as it was.
bool WriteSquashRecipientList(const QString& path, const QStringList& entries);

} // namespace core
