#pragma once
// The run-after check box's text: the package's words and the file that runs after extraction,
// on one line that fits the box, so the box never names another file than the one that runs.

#include <QString>

class QFontMetrics;

namespace installer {

class TextStrings;

struct RunCheckboxText {
    // Text 47, a blank, the verb (text 49 for a command holding ".INF", else 48) and a blank,
    // each text escaped as a name is.
    QString words;
    // The file of the command (before its first "|", without the extraction folder's tokens),
    // escaped as a name is, its blanks made visible where a run of them would hide them.
    QString file;
};

RunCheckboxText RunCheckboxTextOf(const TextStrings& texts, const QString& command);

// Blanks (of any width) that stand two or more together, or at the start or end of `name`,
// each shown as "␣": otherwise a run of them pushes the rest of the name out of view, and one
// at an end cannot be seen at all.
QString VisibleBlanks(const QString& name);

// The text for a label `width` pixels wide in `metrics`: whole when it fits; else the file, then
// the words in what is left, each shortened in its middle: its start and its end stay in view,
// and so do its escapes where they fit, none cut in half. The file's "&"s are doubled, as a
// single one would be taken for a shortcut.
QString FittedRunCheckboxText(const RunCheckboxText& text, const QFontMetrics& metrics, int width);

} // namespace installer
