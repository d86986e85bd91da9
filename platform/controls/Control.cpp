/*
 * Ties a widget's life to its control: construction puts it in the window and registers the
 * control, destruction undoes both. Most calls in between pass to the widget only while it still
 * exists.
 */
#include "platform/controls/Control.h"

#include "platform/controls/ControlCollection.h"

#include <QApplication>
#include <QPalette>

namespace platform::controls {

Control::Control(ControlCollection& owner, const QString& name, int index, QWidget* widget)
    : owner_(owner), name_(name), index_(index), widget_(widget) {
    widget->setParent(owner.window());
    widget->setObjectName(name);
    widget->setProperty("index", index);
    // The derived control is not built yet at this point, so its overrides, such as kind(), cannot
    // be reached from add.
    owner_.add(this);
}

Control::~Control() {
    owner_.remove(this);
    // Null when the window has already deleted its child widget; deleting null does nothing, so
    // the widget is not deleted twice.
    delete widget_.data();
}

bool Control::enabled() const {
    return widget_ && widget_->isEnabled();
}

void Control::setEnabled(bool on) {
    if (widget_) widget_->setEnabled(on);
}

bool Control::visible() const {
    // The control's own flag: a control of a window not yet shown still counts as visible.
    return widget_ && !(widget_->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                        widget_->testAttribute(Qt::WA_WState_Hidden));
}

void Control::setVisible(bool on) {
    if (widget_) widget_->setVisible(on);
}

void Control::setFocus() {
    if (widget_) widget_->setFocus();
}

void Control::setToolTip(const QString& text) {
    if (widget_) widget_->setToolTip(text);
}

void Control::setUsableBackground(bool usable) {
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(usable ? QPalette::Base : QPalette::Button));
    widget()->setPalette(palette);
}

} // namespace platform::controls
