#pragma once
// The export of a profile's filter list to a filter list file (core/FilterListFile.h) and the
// import that makes such a file the profile's filter list.

#include "core/ProfileWindow.h"

#include <QString>
#include <QStringList>

namespace core {

// Writes the window's filter rows with the lines of their rule files to `path`, replacing it
// whole. False when a rule file that exists could not be read or `path` could not be written:
// the file at `path` is then as it was.
bool ExportFilterList(ProfileWindow& window, const QString& path);

struct FilterListImport {
    enum Result {
        Loaded,            // the file's filters are the profile's now (see refused, unwritten)
        Unreadable,        // the file could not be read: nothing changed
        NotAFilterList,    // the file holds text but no filter: nothing changed
        MailboxesNotSaved, // the mailbox rows could not be saved first: nothing changed
        FiltersNotSaved,   // the rule files were written but not the filter list
    };
    Result result = Loaded;
    // Filters left out because their names cannot stand as a file name.
    QStringList refused;
    // Filters whose rule files could not be written: their old files stay as they were.
    QStringList unwritten;
};

// Makes the filter list file at `path` the profile's filter list. The file is read whole first;
// one that holds text but not one filter is some other file and is refused, while an empty one
// (the export of an empty list) empties the list;
// the mailbox rows are saved as they stand (the reload at the end reads them back); the rule
// file of every filter named is replaced with its lines, the filter list replaced at the end,
// and both lists reloaded into the window (Initalise2). Rule files of filters the file does not
// name stay on disk.
FilterListImport ImportFilterList(ProfileWindow& window, const QString& path);

} // namespace core
