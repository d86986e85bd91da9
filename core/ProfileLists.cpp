/*
 * Turns the mailbox and filter rows into lines of text and back. Reading passes each line to a
 * parse function and drops those it refuses; writing formats all rows first and hands them over in
 * one call. The mailbox rows must be read before the filter rows, because a filter keeps only
 * mailboxes found among them, and a later save writes the shortened list.
 */
#include "core/ProfileLists.h"

#include "core/Module1.h"
#include "platform/TextFile.h"

#include <QRegularExpression>

namespace core {

namespace {

const QString kOn = QStringLiteral("on");

// An inactive row must be written as an empty field: the parsers take any text there, even "off",
// as active.
QString activeField(bool active) {
    return active ? kOn : QString();
}

bool hasMailbox(const QList<MailboxRecord>& mailboxes, const QString& name) {
    for (const MailboxRecord& mailbox : mailboxes) {
        if (mailbox.MailboxName == name) return true;
    }
    return false;
}

// Sub-item 2 of a filter row from field 2 of its line: the display text and the tag of the
// mailboxes that still exist. Names of deleted mailboxes drop out here.
void resolveMailboxes(const QString& field, const QList<MailboxRecord>& mailboxes,
                      FilterRecord& record) {
    // Splitting an empty text gives one empty piece, which would then be looked up as a mailbox
    // name.
    if (field.isEmpty()) return;
    QStringList names;
    QStringList kept;
    // Undoing the outer escape brings back the commas between the names, while each name keeps its
    // own escape until after the split. With the list "a,b" and only "b" among the mailboxes, both
    // results are "b".
    for (const QString& piece : UnescapeField(field).split(u',')) {
        if (!hasMailbox(mailboxes, piece)) continue;
        names.append(UnescapeField(piece));
        kept.append(piece);
    }
    record.mailboxNames = names.join(QStringLiteral(", "));
    record.mailboxList = kept.join(u',');
}

// Reads the lines of `path` (none when it is missing) and keeps what `parse` accepts.
template <class Record, class Parse>
QList<Record> readRecords(const QString& path, Parse parse) {
    QList<Record> records;
    for (const QString& line : ReadFileLines(path)) {
        if (std::optional<Record> record = parse(line)) records.append(*record);
    }
    return records;
}

template <class Record, class Format>
bool writeRecords(const QString& path, const QList<Record>& records, Format format) {
    // The path is empty for a refused profile name; the save then ends as failed before a line is
    // built.
    if (path.isEmpty()) return false;
    QStringList lines;
    lines.reserve(records.size());
    for (const Record& record : records)
        lines.append(format(record));
    return platform::writeLines(path, lines);
}

} // namespace

std::optional<MailboxRecord> parseMailboxLine(const QString& line) {
    const QStringList fields = line.split(u',');
    // "on,Work" gives an active mailbox "Work" and ",Work" an inactive one; "Work" alone has one
    // field and is skipped.
    if (fields.size() < 2) return std::nullopt;
    return MailboxRecord{!fields[0].isEmpty(), fields[1]};
}

QString mailboxLine(const MailboxRecord& record) {
    return activeField(record.active) + u',' + record.MailboxName;
}

std::optional<FilterRecord> parseFilterLine(const QString& line,
                                            const QList<MailboxRecord>& mailboxes) {
    const QStringList fields = line.split(u',');
    if (fields.size() < 2) return std::nullopt;
    FilterRecord record;
    record.active = !fields[0].isEmpty();
    record.name = UnescapeField(fields[1]);
    // value(2) gives an empty text when the field is absent, so "on,Spam" is a valid filter with
    // no mailboxes and no options.
    resolveMailboxes(fields.value(2), mailboxes, record);
    // The split keeps empty fields, so joining restores the options exactly: "on,Spam,,1,,0" gives
    // "1,,0".
    record.options = fields.mid(3).join(u',');
    return record;
}

// mailboxNames is not written, as reading derives it from mailboxList. The three commas are always
// there, so "on,Spam" is saved as "on,Spam,,".
QString filterLine(const FilterRecord& record) {
    return activeField(record.active) + u',' + EscapeField(record.name) + u',' +
           EscapeField(record.mailboxList) + u',' + record.options;
}

QList<MailboxRecord> ReadMailboxList(const QString& path) {
    return readRecords<MailboxRecord>(path, parseMailboxLine);
}

QList<FilterRecord> ReadProfileFilters(const QString& path, const QList<MailboxRecord>& mailboxes) {
    return readRecords<FilterRecord>(
        path, [&mailboxes](const QString& line) { return parseFilterLine(line, mailboxes); });
}

bool WriteMailboxList(const QString& path, const QList<MailboxRecord>& records) {
    return writeRecords(path, records, mailboxLine);
}

bool WriteProfileFilters(const QString& path, const QList<FilterRecord>& records) {
    return writeRecords(path, records, filterLine);
}

QString MailboxAddress(const QString& mailboxName) {
    // The match is tied to the end and needs digits: "name (2)" becomes "name", "name (2) (3)"
    // becomes "name (2)", and "name (x)" stays whole.
    static const QRegularExpression number(QStringLiteral(" \\(\\d+\\)$"));
    QString address = mailboxName;
    address.remove(number);
    return address;
}

} // namespace core
