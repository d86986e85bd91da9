#include "platform/TimerService.h"

#include <QTimer>

namespace platform {

namespace {

class QtTimerCount : public TimerCount {
public:
    explicit QtTimerCount(std::function<void()> tick) {
        // Qt's default timers may tick up to a twentieth of their interval early, to wake the
        // machine less often: the progress window would close sooner than its 2 s, a scheduler
        // tick come seconds before its minute. These are few and far between.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

class QtTimerService : public TimerService {
public:
    std::unique_ptr<TimerCount> create(std::function<void()> tick) override {
        return std::make_unique<QtTimerCount>(std::move(tick));
    }
};

} // namespace

template <>
TimerService& defaultService<TimerService>() {
    static QtTimerService real;
    return real;
}

} // namespace platform
