#pragma once
// What the X server says of a window, asked straight away: whether it is on the screen, cheap
// enough to ask every few milliseconds while a measured run goes on, and whether it is a pop-up
// of another. Uses $DISPLAY.

#include <QString>

struct _XDisplay;

class MapWatch {
public:
    MapWatch();
    ~MapWatch();
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // True while the window of that id (as xdotool gives it) is mapped and viewable; false once
    // it is unmapped or gone.
    bool mapped(const QString& id);
    // True when the window of that id is a pop-up laid over `owner` (a menu it opened): placed
    // by the program itself, not the window manager, and transient for `owner`.
    bool popupOf(const QString& id, const QString& owner);
    // The id of a window on the screen whose title holds `title`, or "": asked in this process,
    // so looking while a run is measured starts no program beside it.
    QString shownWithTitle(const QString& title);

private:
    QString shownWithTitle(unsigned long window, const QString& title);
    QString titleOf(unsigned long window);

    _XDisplay* display_;
};
