#pragma once
// A combo box: a drop-down list (choose an entry only) or a drop-down combo (an entry or typed
// text). Entries are numbered from 0; `listIndex` is the selected entry, -1 for none.
//
// Filling and emptying (addItem, removeItem, clear) select nothing and raise nothing: a freshly
// filled combo box has no selection. `clicked` is raised whenever the selected entry changes,
// by the user or by code; `changed` whenever the typed text of a drop-down combo changes, by
// typing or by setText. Neither is raised when a value is set to what it already is.

#include "platform/controls/Control.h"

#include <QObject>

class QComboBox;

namespace platform::controls {

enum class ComboStyle { DropdownList, DropdownCombo };

class ComboBox : public QObject, public Control {
    Q_OBJECT
public:
    ComboBox(ControlCollection& owner, const QString& name, int index = 0,
             ComboStyle style = ComboStyle::DropdownList);

    ComboStyle style() const { return style_; }

    // Inserts an entry at `position` (at the end when out of range).
    void addItem(const QString& text, int position = -1);
    // Removes entry `position`; a removed selected entry leaves no selection.
    void removeItem(int position);
    void clear();
    int listCount() const;
    // The text of entry `position`, "" when there is none.
    QString list(int position) const;

    int listIndex() const;
    // Selects entry `position`, or none with -1; other values change nothing.
    void setListIndex(int position);

    // A drop-down list: the selected entry's text, "" with none. A drop-down combo: its text.
    QString text() const;
    // A drop-down list selects its first entry equal to `text` and keeps its selection when none
    // is; a drop-down combo takes `text` as its typed text.
    void setText(const QString& text);

    ControlKind kind() const override { return ControlKind::ComboBox; }
    QString valueText() const override { return text(); }
    void setValueText(const QString& text) override;
    QStringList entries() const override;
    void appendEntry(const QString& text) override { addItem(text); }

signals:
    void clicked();
    void changed();

private:
    // Runs a change of the entries with the widget silent, then puts back `selection`.
    template <class Change>
    void changeEntries(Change change, int selection);
    void onIndexChanged(int position);
    void onEditTextChanged();

    QComboBox* box_;
    ComboStyle style_;
    int selected_ = -1;
};

} // namespace platform::controls
