#pragma once
// The rule rows of the filter setup dialog without the dialog: the summary a row shows and the
// state key of its tick box ("check", "check_off", "check_grey", "check_off_grey").

#include <QColor>
#include <QString>
#include <QStringList>

namespace filters {

// The summary of stored (escaped) values, in record order from field 2: each non-empty value
// unescaped in double quotes, joined by " OR"; the value in field 25 ends with " ETC" and later
// ones are not shown. Starts with a blank unless empty.
QString RuleSummary(const QStringList& values);

// The summary colour of a row without values: the grey of the application workspace.
inline QColor NoValuesColour() {
    return QColor(0xAB, 0xAB, 0xAB);
}

bool IsTickedKey(const QString& key);
// The key of a row that is ticked or not and greyed or not.
QString RowKey(bool ticked, bool greyed);
// The key after a click on the tick box of a row: a greyed ticked row is unticked; a row with
// values, or the "For all messages" row, toggles; any other stays as it is.
QString KeyAfterClick(const QString& key, bool forAllMessages, bool hasValues);

// Tells the user, with a critical message naming it, that a filter's rule file was not written.
void ReportRuleFileUnsaved(const QString& path);

} // namespace filters
