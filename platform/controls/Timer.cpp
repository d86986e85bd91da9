/*
 * Passes the ticks of a count from the timer service on as a signal, and starts or stops that
 * count as the enabled state and the interval change.
 */
#include "platform/controls/Timer.h"

namespace platform::controls {

Timer::Timer(const QString& name, int interval, bool enabled)
    : name_(name), interval_(interval), enabled_(enabled),
      count_(timerService().create([this] { emit timer(); })) {
    restart();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    restart();
}

void Timer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    // Done even for an unchanged interval: 900 ms into a running 1000, setting 1000 again puts the
    // next tick 1000 ms away.
    restart();
}

void Timer::restart() {
    if (enabled_ && interval_ > 0)
        count_->start(interval_);
    else
        count_->stop();
}

} // namespace platform::controls

#include "moc_Timer.cpp"
