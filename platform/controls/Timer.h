#pragma once
// A timer of a window: while enabled and its interval is above 0 it raises `timer` every
// interval milliseconds. Enabling a disabled timer starts its count from nought; enabling an
// enabled one leaves the count running; a new interval starts the count anew. The ticks come
// from the timer service (platform/TimerService.h), so tests move time by hand.

#include "platform/TimerService.h"

#include <QObject>
#include <QString>
#include <memory>

namespace platform::controls {

class Timer : public QObject {
    Q_OBJECT
public:
    Timer(const QString& name, int interval, bool enabled);

    QString name() const { return name_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int interval() const { return interval_; }
    void setInterval(int milliseconds);

signals:
    void timer();

private:
    void restart();

    QString name_;
    int interval_;
    bool enabled_;
    std::unique_ptr<TimerCount> count_;
};

} // namespace platform::controls
