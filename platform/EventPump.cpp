#include "platform/EventPump.h"

#include <QCoreApplication>

namespace platform {

namespace {
class QtEventPump : public EventPump {
public:
    void pump() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
};
} // namespace

template <>
EventPump& defaultService<EventPump>() {
    static QtEventPump real;
    return real;
}

} // namespace platform
