#pragma once
// The controls of one window, in the order the window created them (its control order, which
// the option file of the window follows). A window holds one as a member declared before its
// controls, conventionally named `Controls`:
//
//     ControlCollection Controls{this};
//     TextBox PTxtCollectFirst{Controls, "PTxtCollectFirst"};

#include "platform/controls/ControlView.h"

#include <QList>

class QWidget;

namespace platform::controls {

class Control;

class ControlCollection : public WindowView {
public:
    // `window` becomes the parent of every control's widget.
    explicit ControlCollection(QWidget* window) : window_(window) {}
    ControlCollection(const ControlCollection&) = delete;
    ControlCollection& operator=(const ControlCollection&) = delete;

    QWidget* window() const { return window_; }
    // Every control, in control order.
    const QList<Control*>& all() const { return controls_; }
    // The control of that name and index, or nullptr.
    Control* find(const QString& name, int index = 0) const;

    QList<ControlView*> controlViews() const override;

private:
    friend class Control;
    void add(Control* control) { controls_.append(control); }
    void remove(Control* control) { controls_.removeOne(control); }

    QWidget* window_;
    QList<Control*> controls_;
};

} // namespace platform::controls
