#include "MapWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // a window that is gone is an answer, not an error
}
} // namespace

MapWatch::MapWatch() : display_(XOpenDisplay(nullptr)) {
    XSetErrorHandler(&ignoreErrors);
}

MapWatch::~MapWatch() {
    if (display_) XCloseDisplay(display_);
}

bool MapWatch::mapped(const QString& id) {
    XWindowAttributes attributes;
    return display_ && XGetWindowAttributes(display_, id.toULong(), &attributes) &&
           attributes.map_state == IsViewable;
}

bool MapWatch::popupOf(const QString& id, const QString& owner) {
    XWindowAttributes attributes;
    Window transientFor = 0;
    return display_ && XGetWindowAttributes(display_, id.toULong(), &attributes) &&
           attributes.override_redirect &&
           XGetTransientForHint(display_, id.toULong(), &transientFor) &&
           transientFor == owner.toULong();
}
