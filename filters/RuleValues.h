#pragma once
// The values of one rule row as the value editor reads and writes them, without the editor.

#include <QString>
#include <QStringList>

namespace filters {

// The entries of a row's value list: split at ",", unescaped, empty pieces left out.
QStringList RuleValueEntries(const QString& valueList);

struct ComposedValues {
    QString shown; // what follows the kind text in the row's summary
    QString list;  // the row's value list: escaped entries joined by ","
};

// The summary and value list of the entries of a "... contains" rule: the first 25 shown joined
// by " OR ", a 26th followed by " ETC.", later ones only listed; the shown text in double quotes
// after a blank. For "Attached file name contains" every "*" is dropped from an entry first, and
// an entry left empty by that is no value.
ComposedValues ComposeRuleValues(const QString& kind, const QStringList& entries);
// The summary and value list of one fixed value ("Text", "Rich", "Low", ...).
ComposedValues ComposeFixedValue(const QString& value);

} // namespace filters
