#pragma once
// Whether an X window is on the screen, asked of the X server straight away: cheap enough to
// ask every few milliseconds while a measured run goes on. Uses $DISPLAY.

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

private:
    _XDisplay* display_;
};
