#include "MapWatch.h"

#include <X11/Xlib.h>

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
