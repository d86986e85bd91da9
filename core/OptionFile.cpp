/*
 * Turns a window's option controls into lines of text and back. Saving passes each fitting control
 * through optionLineOf and encodeOptionLine; loading passes each line through parseOptionLine and
 * hands it to the controls with the same name and index. The kind derived from the name decides on
 * both ways whether one value or a list of entries is moved. Fields are escaped before joining and
 * unescaped after splitting, so a comma inside a value does not shift the fields.
 */
#include "core/OptionFile.h"

#include "core/Module1.h"
#include "platform/TextFile.h"

#include <QSet>
#include <limits>

namespace core {

using platform::controls::ControlKind;
using platform::controls::ControlView;
using platform::controls::WindowView;

namespace {

// Guards against controls that merely have an option-like name: "Print" counts as a Value by its
// name, but a button is neither a check box nor an option button.
bool fits(OptionKind option, ControlKind control) {
    switch (option) {
    case OptionKind::Text:
        return control == ControlKind::TextBox;
    case OptionKind::Combo:
        return control == ControlKind::ComboBox;
    case OptionKind::List:
        return control == ControlKind::ListBox;
    case OptionKind::Label:
        return control == ControlKind::Label;
    case OptionKind::Value:
        return control == ControlKind::CheckBox || control == ControlKind::OptionButton;
    case OptionKind::None:
        break;
    }
    return false;
}

// An empty index field reads as 0, because ToNumber makes 0 of an empty text. Fields such as "1.5"
// or "5-2" give nullopt.
std::optional<int> wholeNumber(const QString& text) {
    const Number number = ToNumber(text);
    if (!number.isNumber) return std::nullopt;
    const double value = number.value;
    if (value != static_cast<double>(static_cast<long long>(value))) return std::nullopt;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

QStringList linesOf(const WindowView& window) {
    QStringList lines;
    for (const ControlView* control : window.controlViews()) {
        if (isOptionControl(*control)) lines.append(encodeOptionLine(optionLineOf(*control)));
    }
    return lines;
}

void apply(ControlView& control, const OptionLine& line) {
    // List entries are added to those already there, so loading the same file twice adds them
    // twice.
    if (optionKindOf(control.name()) == OptionKind::List) {
        for (const QString& entry : line.values)
            control.appendEntry(entry);
        return;
    }
    control.setValueText(line.values.value(0));
}

} // namespace

OptionKind optionKindOf(const QString& name) {
    // The length test comes first, so a name such as "Pic" is never an option. The four prefixes
    // must be tested before the fallback, which takes all other longer "P" names as Value.
    if (name.size() <= 3 || !name.startsWith(u'P')) return OptionKind::None;
    if (name.startsWith(u"PTxt")) return OptionKind::Text;
    if (name.startsWith(u"PCbo")) return OptionKind::Combo;
    if (name.startsWith(u"PLst")) return OptionKind::List;
    if (name.startsWith(u"PLbl")) return OptionKind::Label;
    return OptionKind::Value;
}

bool isOptionControl(const ControlView& control) {
    return fits(optionKindOf(control.name()), control.kind());
}

QString encodeOptionLine(const OptionLine& line) {
    // Index 2 of "PTxtA" with the text "a,b" gives "PTxtA,2,a%2Cb".
    QString text = EscapeField(line.name) + u',' + QString::number(line.index);
    for (const QString& value : line.values)
        text += u',' + EscapeField(value);
    return text;
}

std::optional<OptionLine> parseOptionLine(const QString& text) {
    // Splitting has to come before unescaping, or a "%2C" inside a value would cut it in two.
    const QStringList fields = text.split(u',');
    if (fields.size() < 3) return std::nullopt;
    const std::optional<int> index = wholeNumber(fields[1]);
    if (!index) return std::nullopt;
    OptionLine line{UnescapeField(fields[0]), *index, {}};
    for (qsizetype i = 2; i < fields.size(); ++i)
        line.values.append(UnescapeField(fields[i]));
    return line;
}

QList<QStringList> ReadOptionFields(const QString& path) {
    QList<QStringList> lines;
    for (const QString& line : platform::readLines(path)) {
        // The index is not checked here, so a line that parseOptionLine refuses for its index is
        // still returned.
        QStringList fields = line.split(u',');
        if (fields.size() >= 3) lines.append(std::move(fields));
    }
    return lines;
}

OptionLine optionLineOf(const ControlView& control) {
    OptionLine line{control.name(), control.index(), {}};
    if (optionKindOf(control.name()) == OptionKind::List) {
        for (const QString& entry : control.entries()) {
            // A list without entries to keep gives a line of name and index alone. Those two
            // fields are too few for parseOptionLine, so loading passes over it and the list box
            // stays as it is.
            if (!entry.isEmpty()) line.values.append(entry);
        }
    } else {
        line.values.append(control.valueText());
    }
    return line;
}

bool SaveFormSettings(const QString& path, const WindowView& window) {
    return platform::writeLines(path, linesOf(window));
}

bool SaveSharedFormSettings(const QString& path, const WindowView& window) {
    QStringList kept;
    if (FileExists(path)) {
        const std::optional<QStringList> lines = platform::tryReadLines(path);
        // An unreadable file must not be mistaken for an empty one, since the write below replaces
        // the whole file.
        if (!lines) return false;
        // Ownership goes by name without the index: if the window has "PTxtA" with index 0, a
        // stored line for "PTxtA" with index 5 is dropped as well.
        QSet<QString> own;
        for (const ControlView* control : window.controlViews()) {
            if (isOptionControl(*control)) own.insert(control->name());
        }
        for (const QString& line : *lines) {
            // Names are stored escaped, so the first field is unescaped before it is compared with
            // the control names.
            if (!line.isEmpty() && !own.contains(UnescapeField(line.section(u',', 0, 0))))
                kept.append(line);
        }
    }
    return platform::writeLines(path, kept + linesOf(window));
}

void LoadFormSettings(const QString& path, WindowView& window) {
    if (!FileExists(path)) return;
    const QList<ControlView*> controls = window.controlViews();
    for (const QString& text : platform::readLines(path)) {
        const std::optional<OptionLine> line = parseOptionLine(text);
        // A line that cannot be read is skipped alone; the lines after it are still applied.
        if (!line) continue;
        for (ControlView* control : controls) {
            if (control->name() == line->name && control->index() == line->index &&
                isOptionControl(*control))
                apply(*control, *line);
        }
    }
}

} // namespace core
