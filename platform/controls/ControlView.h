#pragma once
// What code that is not a window may see of a window's controls: names, indexes, kinds and
// values as text. Option files and other non-window code work on this view, so they need no
// widget; the controls of platform/controls implement it.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::controls {

enum class ControlKind {
    TextBox,
    ComboBox,
    ListBox,
    Label,
    CheckBox,
    OptionButton,
    CommandButton,
    ListView,
    Frame,
    TabStrip,
    Toolbar,
    StatusBar,
    Image,
    Grid
};

class ControlView {
public:
    virtual ~ControlView() = default;

    // The control's name as the window names it ("Command1", "PTxtCollectFirst").
    virtual QString name() const = 0;
    // Its index in its control array; 0 for a control that stands alone.
    virtual int index() const = 0;
    virtual ControlKind kind() const = 0;

    // The value as text: a text box's text; a combo box's text (a drop-down list's selected
    // entry, "" when none is selected); a list box's selected entry ("" when none); a label's
    // or button's caption; a check box's "0" (unticked), "1" (ticked) or "2" (greyed); an
    // option button's "True" or "False"; a frame's caption. The other kinds (list view, tab
    // strip, toolbar, status bar, image, grid) keep no value of their own and give "".
    virtual QString valueText() const = 0;

    // Sets the value as code would, so the control's handler runs when the value changes and
    // only then. A combo box or list box selects its first entry equal to `text`
    // (case-sensitive) and keeps its selection when none is, except that a drop-down combo then
    // takes a non-empty `text` as its typed text; a check box takes "0", "1" or "2";
    // an option button "True" (selected, the rest of its group cleared) or "False" (cleared).
    // A text the control cannot take changes nothing. A button, and the kinds without a value,
    // ignore it.
    virtual void setValueText(const QString& text) = 0;

    // The entries of a list box or combo box, first to last; empty for other kinds.
    virtual QStringList entries() const { return {}; }
    // Adds an entry at the end of a list box or combo box, selecting nothing and running no
    // handler; other kinds ignore it.
    virtual void appendEntry(const QString& text) { (void)text; }
};

// A window's controls as a whole.
class WindowView {
public:
    virtual ~WindowView() = default;
    // Every control of the window, in the order the window fixed when it created them.
    virtual QList<ControlView*> controlViews() const = 0;
};

} // namespace platform::controls
