#pragma once
// The attachment screening settings as a pickup reads them, from the files the screening dialog
// writes in the profile folder (core/ProfileFiles.h names them): the option file a<profile>.prf,
// the screened mailboxes at<profile>.prf and the type lists ai<profile>.prf (blocked) and
// ao<profile>.prf (permitted). Missing files and lines give the defaults.

#include <QString>
#include <QStringList>

namespace core {

// What the option file says.
struct ScreeningOptions {
    // 0 no type screening, 1 the blocked types are prohibited, 2 only the permitted types pass;
    // any other value screens nothing.
    int ScreenMode = 0;
    // "Screen AFTER  Filters": the filters run also for a message with a prohibited attachment.
    bool ScreenAfterFilters = false;
};

// The mode is the index of the "Ptypes" line whose value is exactly "True"; screening comes
// after the filters only with the line "PscreenFirst,1,True". Names and values compared exactly.
ScreeningOptions ReadScreeningOptions(const QString& path);

// True when a whole line of the screened-mailbox list equals `mailbox` (case counts).
bool IsScreenedMailbox(const QString& path, const QString& mailbox);

// The endings a type list gives, in file order: every line longer than one character less its
// first character (the "*" of "*.exe"). None when the file is missing.
QStringList ReadTypeList(const QString& path);

// Replaces a line list (screened mailboxes or types) with the non-empty `entries`, in order and
// unchanged; no entries give an empty file. False when the file could not be written.
bool WriteScreeningList(const QString& path, const QStringList& entries);

} // namespace core
