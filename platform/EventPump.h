#pragma once
// Letting the window breathe during a long operation on the user-interface thread: the
// pickup's and the sender's progress callbacks call pump() so that Stop and the window answer.

#include "platform/Service.h"

namespace platform {

class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles the events waiting now (input, timers, queued calls), and those they post in turn
    // for a few milliseconds at most, and returns. Handlers run inside this call, so the caller
    // must expect any state the user can change to have changed.
    virtual void pump() = 0;
};

inline EventPump& eventPump() {
    return service<EventPump>();
}

} // namespace platform
