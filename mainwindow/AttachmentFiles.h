#pragma once
// What opening and saving a stored attachment decide, apart from any window: a name's file type,
// the types the user trusts (kept in the settings store), and the copies into a folder.
#include <QString>
#include <QStringList>

namespace mainwindow {

// The file type of an attachment's name: the text after its last ".", letter case kept; empty
// when the name holds no "." or ends with one.
QString AttachmentExtension(const QString& name);

// Whether files of type `extension` open without the warning: "Attachments" / <extension> in
// the settings store reads as a true Boolean ("True" in any case, or a number other than 0).
// Never for an empty type.
bool IsTrustedType(const QString& extension);
// Stores "True" for `extension`; nothing for an empty type. False when it could not be stored.
bool TrustType(const QString& extension);

// Whether a copy of an attachment may be written to `target`. In the program folder itself a
// target of one of the program's names (core/ProgramFolderNames.h), there yet or not, and in a
// folder under it any entry already there, belongs to the program and is never written from a
// mail (ProgramFile: nothing asked); any other existing file, the user's own in the program
// folder included, is replaced only when the user answers Yes to "Over-write it?" (Declined on
// No).
enum class AttachmentTarget { Free, Replace, Declined, ProgramFile };
AttachmentTarget CheckAttachmentTarget(const QString& target);

// Opens a copy of the stored attachment under its cleaned name, in a new folder of its own
// under the private work folder (platform/WorkFolder.h), with the desktop's program for it: a
// program that saves changes the copy, never the stored file. A stored file that is missing,
// a copy that fails and a desktop without a program for the file are each told in a box.
void OpenAttachmentCopy(const QString& storedFile, const QString& name);

// One attachment offered by the save dialog: its name and the file it is stored in.
struct StoredAttachment {
    QString name;
    QString storedFile;
};
// What a save left unsaved: the names whose copy failed, and the paths of the program's own
// files that were kept in place of an attachment of their name.
struct UnsavedAttachments {
    QStringList failed;
    QStringList programFiles;
};
// Copies each attachment whose stored file exists into `folder` under its saved name
// (platform::savedAttachmentName), asking first for each file it would replace
// (CheckAttachmentTarget). Nothing is ever written outside `folder`; a missing stored file and a
// declined replacement are left out.
UnsavedAttachments SaveAttachmentCopies(const QList<StoredAttachment>& attachments,
                                        const QString& folder);

// Tells the user, in one box, that the program's own files at `paths` were kept and the
// attachments of their names belong in another folder.
void ReportProgramFilesKept(const QStringList& paths);
// Tells the user, in one critical box, which attachments (names or paths) were not saved.
void ReportUnsavedAttachments(const QStringList& names);

} // namespace mainwindow
