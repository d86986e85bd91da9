#pragma once
// The mailbox list (<profile>.prl) and the filter list (<profile>Filters.csv) of a profile, and
// the rows of the main window's lists `Mailboxes` and `lFilters` that hold them in memory. The
// program works on the rows; the files are read at a profile load and written at a save.
//
// Both files hold one comma-separated line per row, in row order (the order in which a
// collect-all run visits the mailboxes and a pickup tests the filters), CR LF ended. A line of
// fewer than two fields is skipped on reading.
//
// A mailbox line: "on" or nothing, then the MailboxName as it is (not escaped). Fields after the
// name are not kept.
//
// A filter line: "on" or nothing; the name, escaped; the filter's mailbox list (the escaped
// names of its mailboxes joined by ","), escaped once more as a whole; then the filter's
// options, fields 3 onward, kept exactly as they stand in the line: a load and a save never
// add, drop or change an option field.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace core {

// A row of `Mailboxes`: checked = active; sub-item 1 = the MailboxName.
struct MailboxRecord {
    bool active = false;
    QString MailboxName;

    bool operator==(const MailboxRecord&) const = default;
};

// The address a MailboxName stands for: the name without the " (n)" that tells apart mailboxes
// of one address.
QString MailboxAddress(const QString& mailboxName);

// A row of `lFilters`.
struct FilterRecord {
    bool active = false;  // checked
    QString name;         // sub-item 1 text, unescaped
    QString options;      // sub-item 1 tag: the FilterOptions fields joined by ",", as stored
    QString mailboxNames; // sub-item 2 text: the names of its mailboxes joined by ", "
    QString mailboxList;  // sub-item 2 tag: the escaped names of its mailboxes joined by ","

    bool operator==(const FilterRecord&) const = default;
};

// Reads a mailbox line; nullopt for a line of fewer than two fields.
std::optional<MailboxRecord> parseMailboxLine(const QString& line);
QString mailboxLine(const MailboxRecord& record);

// Reads a filter line; nullopt for a line of fewer than two fields. Of the mailboxes the line
// names, only those with exactly that name in `mailboxes` are kept, in the line's order.
std::optional<FilterRecord> parseFilterLine(const QString& line,
                                            const QList<MailboxRecord>& mailboxes);
QString filterLine(const FilterRecord& record);

// The rows of a mailbox list file; none when it is missing or unreadable.
QList<MailboxRecord> ReadMailboxList(const QString& path);
// The rows of a filter list file, checked against `mailboxes`; none when it is missing.
QList<FilterRecord> ReadProfileFilters(const QString& path, const QList<MailboxRecord>& mailboxes);

// Replace the file whole (an empty list leaves an empty file). False when nothing was written.
bool WriteMailboxList(const QString& path, const QList<MailboxRecord>& records);
bool WriteProfileFilters(const QString& path, const QList<FilterRecord>& records);

} // namespace core
