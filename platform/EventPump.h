#pragma once
// Letting the window breathe during a long operation on the user-interface thread: the
// pickup's and the sender's progress callbacks call pump() so that Stop and the window answer.

#include "platform/Service.h"

namespace platform {

// The least time between two passes of pumpNowAndThen.
inline constexpr int kPumpGapMs = 10;

class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles the events waiting now (input, timers, queued calls), and those they post in turn
    // for a few milliseconds at most, and returns. Handlers run inside this call, so the caller
    // must expect any state the user can change to have changed.
    virtual void pump() = 0;
    // As pump(), for callbacks that come hundreds of times a second (a transfer's progress): a
    // call that comes within a few milliseconds of the end of the last pass of the event loop
    // returns at once. A pass for every report of a fast transfer costs the window thread more
    // than the transfer itself, while what came meanwhile (a click on Stop, a timer, a repaint)
    // waits no longer than that. Doubles pump every time.
    virtual void pumpNowAndThen() { pump(); }
};

inline EventPump& eventPump() {
    return service<EventPump>();
}

} // namespace platform
