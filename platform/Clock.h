#pragma once
// The time of day, through a seam so tests can fix it.

#include "platform/Service.h"

#include <QDateTime>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time now.
    virtual QDateTime now() = 0;
};

inline Clock& clock() {
    return service<Clock>();
}

} // namespace platform
