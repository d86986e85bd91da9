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
    // escaped as a name is, its blanks made visible where they would hide.
    QString file;
};

RunCheckboxText RunCheckboxTextOf(const TextStrings& texts, const QString& command);

// Blanks (of any width) made visible where they would hide: one that stands at the start or the
// end of `name`, or two or three together, each shown as "␣"; a longer run as "␣×N" (N blanks).
// Otherwise a run of them pushes the rest of the name out of view, and one at an end cannot be
// seen at all.
QString VisibleBlanks(const QString& name);

// The text for a label `width` pixels wide in `metrics`: whole when it fits; else the file whole
// after the words shortened in their middle, down to nothing if need be; only a file wider than
// the label on its own is shortened, in its middle, alone: its start and its end stay in view,
// and so do its marks (escapes, counted blanks) where they fit, none cut in half. The file's "&"s
// are doubled, as a single one would be taken for a shortcut.
QString FittedRunCheckboxText(const RunCheckboxText& text, const QFontMetrics& metrics, int width);

} // namespace installer
