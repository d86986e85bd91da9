#include "platform/EventPump.h"
#include "platform/PaintPace.h"
#include "platform/ProcessCpu.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QThread>

namespace platform {

namespace {
class QtEventPump : public EventPump {
public:
    // The page engine does its work on this thread one step per event, each step posting the
    // next: the events those post in turn are taken too, for a few milliseconds of this thread's
    // work, so a page selected during a run is laid out in a few pumps, not one step a pump.
    void pump() override {
        QAbstractEventDispatcher* events = QThread::currentThread()->eventDispatcher();
        if (!events) return;
        PaintPace::Pumping pumping;
        const auto start = threadCpuTime();
        while (events->processEvents(QEventLoop::AllEvents) && threadCpuTime() - start < kSlice) {
        }
        sinceLast_.start();
    }

    void pumpNowAndThen() override {
        if (!sinceLast_.isValid() || sinceLast_.elapsed() >= kPumpGapMs) pump();
    }

private:
    static constexpr std::chrono::milliseconds kSlice{20};
    QElapsedTimer sinceLast_; // from the end of the last pass
};
} // namespace

template <>
EventPump& defaultService<EventPump>() {
    static QtEventPump real;
    return real;
}

} // namespace platform
