#pragma once
// The text files the rule value editor exchanges its match list with, without the windows.
//
// The export writes the editor's caption (the rule kind and ":") and then one line per non-empty
// value with every "," removed: no escaping, no quoting.
//
// The import reads any comma-separated text: lines end at CR LF or a lone CR (the program's line
// reader), a line is cut at every "," with no quoting and no trimming, and a line of length 0 is
// empty and ignored. The first non-empty line holds the column titles.

#include <QList>
#include <QString>
#include <QStringList>

namespace filters {

// The lines of an exported match list.
QStringList RuleMatchListLines(const QString& caption, const QStringList& values);

// The fields of one line of an imported file.
QStringList RuleImportFields(const QString& line);

// The start of an imported file as the import dialog previews it.
struct RuleImportPreview {
    QStringList titles;       // the first non-empty line's fields
    QList<QStringList> rows;  // the fields of the next non-empty lines, at most 9
    qsizetype widestLine = 0; // the largest field count among the titles and rows
};
inline constexpr int kPreviewRows = 9;

// The preview of `lines`; no titles when every line is empty.
RuleImportPreview PreviewRuleImport(const QStringList& lines);

// The sample of `field` over `rows`: " 'a' OR 'b ... etc." for the rows that hold a non-empty
// value there; an empty text when none does.
QString RuleImportSample(const QList<QStringList>& rows, qsizetype field);

// The values the import takes: of every line after the first (which is skipped whatever it
// holds) that is not empty and has at least `minFields` fields, the field at `field` when it is
// not empty, in file order, as it stands.
QStringList RuleImportValues(const QStringList& lines, qsizetype field, qsizetype minFields);

} // namespace filters
