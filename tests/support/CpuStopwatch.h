#pragma once
// How long the code under test worked: the CPU time of the test's own process (all its threads)
// and of the other processes that work for it, such as the page engine's renderer. On a busy
// machine the wall clock also counts every other process's turn on the CPUs; this does not.

#include "platform/ProcessCpu.h"

#include <QList>
#include <algorithm>
#include <ctime>
#include <functional>
#include <map>

namespace testing_support {

// CPU time in ms of this process, every thread of it.
inline qint64 processCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// CPU time in ms (user and system, every thread) of process `pid`; 0 for one that is gone.
inline qint64 cpuMsOf(qint64 pid) {
    return pid > 0 ? platform::processCpuTime(pid).value_or(std::chrono::milliseconds(0)).count()
                   : 0;
}

class CpuStopwatch {
public:
    // `others` names, at each reading, the other processes whose CPU time counts as well; one
    // first named after the start counts from its own start, and one that has ended or is no
    // longer named counts what it had done at its last reading.
    explicit CpuStopwatch(std::function<QList<qint64>()> others = {}) : others_(std::move(others)) {
        restart();
    }

    void restart() {
        ownAtStart_ = processCpuMs();
        spans_.clear();
        if (others_)
            for (qint64 pid : others_()) {
                const qint64 now = cpuMsOf(pid);
                spans_[pid] = {now, now};
            }
    }

    // Reads the other processes named now; one the caller is about to lose sight of (a
    // renderer a view drops) is read often enough by calling this as it works.
    void read() {
        if (!others_) return;
        for (qint64 pid : others_()) {
            const qint64 now = cpuMsOf(pid);
            Span& span = spans_.try_emplace(pid, Span{0, 0}).first->second;
            span.last = std::max(span.last, now);
        }
    }

    qint64 elapsedMs() {
        read();
        qint64 worked = processCpuMs() - ownAtStart_;
        for (const auto& [pid, span] : spans_)
            worked += std::max<qint64>(0, span.last - span.start);
        return worked;
    }

private:
    struct Span {
        qint64 start = 0;
        qint64 last = 0;
    };
    std::function<QList<qint64>()> others_;
    qint64 ownAtStart_ = 0;
    std::map<qint64, Span> spans_;
};

} // namespace testing_support
