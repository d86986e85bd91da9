#pragma once
// Option files: the settings of a window kept as one line per option control, written from and
// applied to the window's controls. The pickup, the squasher and other readers that take single
// lines out of such files use parseOptionLine.
//
// A control is an option control when its name is longer than three characters and begins with
// an upper-case "P"; the next three characters decide what is kept:
//   "PTxt" a text box's text, "PCbo" a combo box's selected entry, "PLst" a list box's non-empty
//   entries, "PLbl" a label's caption; any other "P" name the value of a check box ("0", "1",
//   "2") or an option button ("True", "False").
// A control whose kind does not fit its name (a button called "Print") is no option control.
//
// A line holds, separated by ",": the name, the index in decimal digits, the value (for "PLst"
// one field per entry), each text field escaped with EscapeField. Lines end in CR LF.

#include "platform/controls/ControlView.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace core {

enum class OptionKind { None, Text, Combo, List, Label, Value };

// What a control of that name keeps; None when the name is no option control's.
OptionKind optionKindOf(const QString& name);
// True when `control` is an option control: an option name on a control of the fitting kind.
bool isOptionControl(const platform::controls::ControlView& control);

struct OptionLine {
    QString name;
    int index = 0;
    QStringList values; // field 2 on, unescaped: one value, or a list's entries

    bool operator==(const OptionLine&) const = default;
};

// The text of a line (no line end).
QString encodeOptionLine(const OptionLine& line);
// Reads a line: nullopt when it has fewer than three fields or when its index field, read with
// ToNumber, is not a whole number.
std::optional<OptionLine> parseOptionLine(const QString& text);
// The lines of an option file as the engine reads them, each split at every "," and kept as
// stored (still escaped): field 0 the name, field 1 the index, field 2 the value. Lines of fewer
// than three fields are left out; a missing file gives none.
QList<QStringList> ReadOptionFields(const QString& path);

// The line a control gives when saved.
OptionLine optionLineOf(const platform::controls::ControlView& control);

// Writes the lines of the window's option controls, in control order, as the whole file at
// `path`. False when the file could not be written; the old file then stays as it was.
bool SaveFormSettings(const QString& path, const platform::controls::WindowView& window);

// The same for a file that several windows keep their lines in: the lines whose name is not
// the name of one of this window's option controls stay, unchanged and in their order, ahead of
// this window's lines. Nothing is written (false) when the existing file cannot be read, as
// that would lose the other windows' lines.
bool SaveSharedFormSettings(const QString& path, const platform::controls::WindowView& window);

// Applies the file at `path` to the window's option controls, line by line in file order, as
// code setting them would (their handlers run on a change). A line reaches the control with
// its name (case-sensitive) and index; lines for other names or indexes, short lines and
// entries a drop-down list does not have are passed over (a drop-down combo shows the text as
// typed). A list box gets the stored entries added
// to the ones it holds. A missing file changes nothing.
void LoadFormSettings(const QString& path, platform::controls::WindowView& window);

} // namespace core
