/*
 * Supplies the system's local time as the default clock, one instance built on first use.
 */
#include "platform/Clock.h"

namespace platform {

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};
} // namespace

template <>
Clock& defaultService<Clock>() {
    static SystemClock real;
    return real;
}

} // namespace platform
