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

// Copies the stored attachment `storedFile` into `folder` under its cleaned name, replacing a
// file of that name there. Nothing is ever written outside `folder`. False when the copy failed.
bool CopyAttachmentInto(const QString& storedFile, const QString& name, const QString& folder);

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
// Copies each attachment whose stored file exists into `folder`; a missing stored file is left
// out. The names whose copy failed, in order.
QStringList SaveAttachmentCopies(const QList<StoredAttachment>& attachments, const QString& folder);

// Tells the user, in one critical box, which attachments (names or paths) were not saved.
void ReportUnsavedAttachments(const QStringList& names);

} // namespace mainwindow
