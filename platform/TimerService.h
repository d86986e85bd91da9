#pragma once
// Where the windows' timers get their ticks from. The real service counts with QTimer on the
// user-interface thread; tests put a double in place that moves time by hand, so a timer's tick
// is seen to come (or not) without waiting for it.

#include "platform/Service.h"

#include <functional>
#include <memory>

namespace platform {

// One count of time. While started it calls its tick function every `intervalMs` milliseconds,
// from the event loop, until stopped or destroyed; never sooner. start() on a running count starts
// it anew.
class TimerCount {
public:
    virtual ~TimerCount() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
};

class TimerService {
public:
    virtual ~TimerService() = default;
    // A new count, stopped, that calls `tick` each time its interval has passed.
    virtual std::unique_ptr<TimerCount> create(std::function<void()> tick) = 0;
};

inline TimerService& timerService() {
    return service<TimerService>();
}

} // namespace platform
