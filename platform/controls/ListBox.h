#pragma once
// A list box with one selected entry at most. Entries are numbered from 0; `listIndex` is the
// selected entry, -1 for none.
//
// Filling and emptying (addItem, removeItem, clear) select nothing and raise nothing. `clicked`
// is raised whenever the selected entry changes, by the user or by setListIndex, and never
// when it is set to what it already is. `dblClick` is raised when the user double-clicks an
// entry, after the `clicked` of its selection.

#include "platform/controls/Control.h"

#include <QObject>

class QListWidget;

namespace platform::controls {

class ListBox : public QObject, public Control {
    Q_OBJECT
public:
    ListBox(ControlCollection& owner, const QString& name, int index = 0);

    // Inserts an entry at `position` (at the end when out of range).
    void addItem(const QString& text, int position = -1);
    // Removes entry `position`; a removed selected entry leaves no selection.
    void removeItem(int position);
    void clear();
    int listCount() const;
    // The text of entry `position`, "" when there is none.
    QString list(int position) const;

    int listIndex() const { return selected_; }
    // Selects entry `position`, or none with -1; other values change nothing.
    void setListIndex(int position);
    // The selected entry's text, "" with none.
    QString text() const { return list(selected_); }

    ControlKind kind() const override { return ControlKind::ListBox; }
    QString valueText() const override { return text(); }
    void setValueText(const QString& text) override;
    QStringList entries() const override;
    void appendEntry(const QString& text) override { addItem(text); }

signals:
    void clicked();
    void dblClick();

private:
    // Shows `position` as the selection with the widget silent.
    void showSelection(int position);
    void onSelectionChanged();

    QListWidget* list_;
    int selected_ = -1;
};

} // namespace platform::controls
