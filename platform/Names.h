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
// stay); then as a Windows recipient's system keeps it, which decides how the file is opened:
// the part before the first ":" (what follows names a stream of the file) without trailing dots
// and blanks, so "setup.exe. ", "setup.exe." and "setup.exe::$DATA" are all "setup.exe". An
// empty result, "." and ".." become "attachment".
// `Earlier` finds the file of a record stored before the bidirectional controls, the stream
// suffix and the trailing dots and blanks were taken out: its file carries them in its name, and
// a name stored since has none of them to keep.
// `Sent` names a file of the user's own in an outgoing message: it loses what `Current` loses but
// the stream suffix and trailing dots and blanks, so "Shot 14:30.png" keeps its ending; a file
// from received mail was stored under its `Current` name already.
enum class NameCleaning { Current, Earlier, Sent };
QString cleanAttachmentName(const QString& name, NameCleaning cleaning = NameCleaning::Current);

// The name under which an attachment is copied out of the mailbox folder: cleanAttachmentName's,
// without its leading dots, so that a mail never makes a hidden file (".bashrc" becomes
// "bashrc"); a name of dots alone becomes "attachment".
QString savedAttachmentName(const QString& name);

// The marks and embeddings that reorder text (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F).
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
