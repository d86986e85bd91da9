#pragma once
// The filter list file (*.fil): a profile's whole filter list with the lines of every filter's
// rule file, to carry filters from one profile or machine to another. Plain text, CR LF ended.
// Per filter, in list order: a head line "[HEAD]" directly followed by the filter's line of the
// profile's filter list (core/ProfileLists.h filterLine), then one line "[LINE]" directly
// followed by each non-empty line of its rule file, unchanged. The markers are the first six
// characters of a line and count only in upper case.
//
// The file comes from anywhere: the names it gives become rule-file names only when they are one
// safe path component (platform/Names.h).

#include "core/ProfileLists.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace core {

// The lines of the file for `rows`; `ruleLines` gives the lines of a filter's rule file by the
// filter's name (empty ones are left out here).
QStringList FilterListFileLines(const QList<FilterRecord>& rows,
                                const std::function<QStringList(const QString& name)>& ruleLines);

// What a filter list file holds for a profile.
struct ImportedFilterList {
    // The profile's new filter list: the head lines without their marker, in file order.
    QStringList ProfileFilters;
    // The rule files to write: one per name, in the order the names first appear, each with the
    // rule lines that follow the last head of that name (a second head of a name starts its
    // rule file anew).
    QList<std::pair<QString, QStringList>> ruleFiles;
    // Names that cannot stand as a file name, in file order: their heads and rule lines are left
    // out.
    QStringList refused;
};

// Reads the lines of a filter list file. A line of six characters or fewer, a line without a
// marker and a rule line before any head are skipped. A head counts when what follows the marker
// has at least two fields with a non-empty name (field 1, escaped); any other head is skipped
// and the rule lines after it go on to the filter before it.
ImportedFilterList ReadFilterListFile(const QStringList& lines);

} // namespace core
