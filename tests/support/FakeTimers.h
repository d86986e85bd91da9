#pragma once
// Timer-service double on a clock of its own: no tick comes until advance() moves the time,
// and then every tick that falls due comes in time order, as the event loop would deliver them.

#include "platform/TimerService.h"

#include <QList>
#include <algorithm>
#include <functional>

namespace testing_support {

class FakeTimers : public platform::TimerService {
public:
    // Milliseconds since the double was made.
    long long now() const { return now_; }

    // Moves the time on by `milliseconds`, raising each tick that falls due on the way.
    void advance(long long milliseconds) {
        const long long target = now_ + milliseconds;
        while (Count* next = nextDue(target)) {
            now_ = next->due;
            next->due += next->interval;
            const std::function<void()> tick = next->tick; // the tick may destroy its count
            tick();
        }
        now_ = target;
    }

    // How many counts are running now.
    int running() const {
        return int(std::count_if(counts_.begin(), counts_.end(),
                                 [](const Count* c) { return c->started; }));
    }

    std::unique_ptr<platform::TimerCount> create(std::function<void()> tick) override {
        return std::make_unique<Count>(*this, std::move(tick));
    }

private:
    struct Count : platform::TimerCount {
        Count(FakeTimers& owner, std::function<void()> t) : owner(owner), tick(std::move(t)) {
            owner.counts_.append(this);
        }
        ~Count() override { owner.counts_.removeOne(this); }
        void start(int intervalMs) override {
            started = true;
            interval = std::max(intervalMs, 1);
            due = owner.now_ + interval;
        }
        void stop() override { started = false; }

        FakeTimers& owner;
        std::function<void()> tick;
        bool started = false;
        int interval = 0;
        long long due = 0;
    };

    Count* nextDue(long long target) const {
        Count* next = nullptr;
        for (Count* c : counts_) {
            if (c->started && c->due <= target && (!next || c->due < next->due)) next = c;
        }
        return next;
    }

    long long now_ = 0;
    QList<Count*> counts_;
};

} // namespace testing_support
