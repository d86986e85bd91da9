/*
 * Finds a window's controls by name and index with a linear scan in creation order, and hands the
 * same list out as the view type that non-window code reads.
 */
#include "platform/controls/ControlCollection.h"

#include "platform/controls/Control.h"

namespace platform::controls {

Control* ControlCollection::find(const QString& name, int index) const {
    for (Control* control : controls_) {
        if (control->name() == name && control->index() == index) return control;
    }
    return nullptr;
}

QList<ControlView*> ControlCollection::controlViews() const {
    QList<ControlView*> views;
    views.reserve(controls_.size());
    for (Control* control : controls_)
        views.append(control);
    return views;
}

} // namespace platform::controls
