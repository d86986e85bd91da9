/*
 * Answers questions about X windows over one connection opened at construction and kept until
 * destruction. The public calls test that connection first and answer false or an empty string
 * without it; the private helpers rely on that test. The title search walks down the window tree
 * from the root, using the same visibility test callers use.
 */
#include "MapWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // a window that is gone is an answer, not an error
}
} // namespace

MapWatch::MapWatch() : display_(XOpenDisplay(nullptr)) {
    // The handler holds for the whole process. Xlib's default one would end the program when a
    // window vanishes between two requests.
    XSetErrorHandler(&ignoreErrors);
}

MapWatch::~MapWatch() {
    if (display_) XCloseDisplay(display_);
}

bool MapWatch::mapped(const QString& id) {
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
    // frame gives false.
    return display_ && XGetWindowAttributes(display_, id.toULong(), &attributes) &&
           attributes.map_state == IsViewable;
}

QString MapWatch::shownWithTitle(const QString& title) {
    return display_ ? shownWithTitle(DefaultRootWindow(display_), title) : QString();
}

QString MapWatch::titleOf(unsigned long window) {
    static const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    // The length counts 32-bit units, so 1024 reads at most 4096 bytes of title.
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        XFree(data);
    }
    return title;
}

// Depth first, as the window manager puts each program window inside a frame of its own.
QString MapWatch::shownWithTitle(unsigned long window, const QString& title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return {};
    QString found;
    for (unsigned int k = 0; k < count && found.isEmpty(); ++k) {
        const QString id = QString::number(children[k]);
        // Nothing below an unmapped window can be viewable, so its whole subtree is skipped.
        if (!mapped(id)) continue;
        found = titleOf(children[k]).contains(title) ? id : shownWithTitle(children[k], title);
    }
    if (children) XFree(children);
    return found;
}

bool MapWatch::popupOf(const QString& id, const QString& owner) {
    XWindowAttributes attributes;
    Window transientFor = 0;
    return display_ && XGetWindowAttributes(display_, id.toULong(), &attributes) &&
           attributes.override_redirect &&
           XGetTransientForHint(display_, id.toULong(), &transientFor) &&
           transientFor == owner.toULong();
}
