#pragma once
// The base of every control of a window: its name, its index in its control array and the
// widget that shows it. A control registers itself with its window's ControlCollection, so the
// window's control order is the order in which it creates its controls.
//
// Controls are members of their window. The widget is created as a child of the window and
// deleted with the control; a layout may place it through widget().

#include "platform/controls/ControlView.h"

#include <QPointer>
#include <QWidget>

namespace platform::controls {

class ControlCollection;

class Control : public ControlView {
public:
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QString name() const override { return name_; }
    int index() const override { return index_; }

    // The widget, for layout, geometry, fonts and colours. Values are read and set through the
    // control, never through the widget, or the handler rules no longer hold.
    QWidget* widget() const { return widget_; }

    bool enabled() const;
    void setEnabled(bool on);
    bool visible() const;
    void setVisible(bool on);
    void setFocus();
    void setToolTip(const QString& text);
    // The background of a box or list: the window colour while it can be used, the button face
    // while it cannot (enabling stays the caller's choice).
    void setUsableBackground(bool usable);

protected:
    // Registers with `owner`; `widget` becomes a child of the owner's window.
    Control(ControlCollection& owner, const QString& name, int index, QWidget* widget);
    ControlCollection& owner() const { return owner_; }

private:
    ControlCollection& owner_;
    QString name_;
    int index_;
    QPointer<QWidget> widget_;
};

} // namespace platform::controls
