#pragma once
// How long a thread was held: the time it ran or was blocked (on a lock, a pipe, a sleep,
// another process), without the time it was ready but waited for a CPU that other processes
// had. The kernel keeps that wait in the thread's scheduler statistics
// (/proc/self/task/TID/schedstat: the time run, then the time waited on a run queue, in ns).
//
// The thread's CPU time alone would miss a thread blocked in a wait, which holds a window just
// as well; the wall clock alone counts every other process's turn on the CPUs, so a busy
// machine would make a free thread look held.

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

struct SchedStat {
    long long ranNs = 0;
    long long waitedNs = 0; // ready to run, but on a run queue
};

// The statistics of thread `tid` of this process since it started; zeros when the kernel keeps
// none, so that every span then counts whole, as on the wall clock.
inline SchedStat schedStatOf(pid_t tid) {
    const QByteArray path = "/proc/self/task/" + QByteArray::number(tid) + "/schedstat";
    SchedStat stat;
    std::FILE* file = std::fopen(path.constData(), "r");
    if (!file) return stat;
    if (std::fscanf(file, "%lld %lld", &stat.ranNs, &stat.waitedNs) != 2) stat = {};
    std::fclose(file);
    return stat;
}

inline pid_t currentThreadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// The held time of the thread that starts it, read from any thread.
class HeldStopwatch {
public:
    void start() {
        tid_ = currentThreadId();
        wall_.start();
        waitedNs_ = schedStatOf(tid_).waitedNs;
    }

    qint64 elapsedMs() const {
        return heldNs(wall_.nsecsElapsed(), schedStatOf(tid_).waitedNs) / 1000000;
    }

    // The held time up to now, and starts again from now.
    qint64 restart() {
        const qint64 wallNs = wall_.nsecsElapsed();
        wall_.start();
        const long long waitedNs = schedStatOf(tid_).waitedNs;
        const long long held = heldNs(wallNs, waitedNs);
        waitedNs_ = waitedNs;
        return held / 1000000;
    }

private:
    long long heldNs(qint64 wallNs, long long waitedNs) const {
        return std::max<long long>(0, wallNs - (waitedNs - waitedNs_));
    }

    pid_t tid_ = 0;
    QElapsedTimer wall_;
    long long waitedNs_ = 0;
};

} // namespace testing_support
