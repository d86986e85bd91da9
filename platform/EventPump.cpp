#include "platform/EventPump.h"

#include "platform/PaintPace.h"

#include <QCoreApplication>

namespace platform {

namespace {
class QtEventPump : public EventPump {
public:
    void pump() override {
        PaintPace::Pumping pumping;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};
} // namespace

template <>
EventPump& defaultService<EventPump>() {
    static QtEventPump real;
    return real;
}

} // namespace platform
