#pragma once
// The one place where names become parts of paths.
// Names the program makes from mail data are cleaned; names the user gives are refused when
// they are not one safe path component, never altered, so two names never share a folder.

#include <QString>

namespace platform {

// Keeps only ASCII letters, digits and "_" (may give an empty text).
QString cleanIdName(const QString& text);

// An attachment's file name as stored, shown, screened and sent: the last path component ("/"
// and "\" both separate), without control characters and without the bidirectional controls
// that would show its ending reordered (other format characters, such as the joiners of emoji,
// stay); then fit for a Windows recipient's system, which would read a ":" as the start of a
// stream of the file and drops trailing dots and blanks: each ":" becomes "_" (so "Re: Budget
// Q3.eml" keeps its ending as "Re_ Budget Q3.eml", and "setup.exe::$DATA" is "setup.exe__$DATA")
// and trailing dots and blanks go ("setup.exe. " is "setup.exe"). An empty result, "." and ".."
// become "attachment".
// `Earlier` finds the file of a record stored under an earlier rule (with bidirectional controls,
// a stream suffix or trailing dots and blanks in its name, or cut at its first ":"): its record
// names its file as it was stored, and a name stored since has none of them to keep.
// `Declared` is the name as its owner gave it: it loses what `Current` loses but keeps its ":"
// and trailing dots and blanks. A file of the user's own in an outgoing message is sent under
// it, so "Shot 14:30.png" keeps its name; a received name is judged under it
// (nameBeforeStream) before it is stored under its `Current` name.
enum class NameCleaning { Current, Earlier, Declared };
QString cleanAttachmentName(const QString& name, NameCleaning cleaning = NameCleaning::Current);

// The name a Windows recipient's system gives a file saved under `name`: cleanAttachmentName's,
// but only the part before the first ":" (what follows names a stream of the file), without
// trailing dots and blanks; so "setup.exe::$DATA" and "setup.exe .:x" are "setup.exe". A check of
// a received name's ending judges this name as well as the name it is stored under.
QString nameBeforeStream(const QString& name);

// The name under which an attachment is copied out of the mailbox folder: cleanAttachmentName's,
// without its leading dots, so that a mail never makes a hidden file (".bashrc" becomes
// "bashrc"); a name of dots alone becomes "attachment".
QString savedAttachmentName(const QString& name);

// The marks and embeddings that reorder text (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F,
// U+061C).
bool isBidiControl(QChar c);
// A stored name as shown to the user: without bidirectional controls, so a record stored before
// they were dropped shows its real ending. Only for showing; its file keeps the name as stored.
QString withoutBidiControls(const QString& text);

// True when `name` can stand as one path component: not empty, not "." or "..", and free of
// "/", "\" and control characters.
bool isSafeName(const QString& name);

// `folder` joined with `name`, or an empty text when `name` is not safe or `folder` is empty.
QString childPath(const QString& folder, const QString& name);

} // namespace platform
