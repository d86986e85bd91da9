#pragma once
// How long a thread was held: the time it ran or was blocked (on a lock, a pipe, a sleep,
// another process), without the time it was ready but waited for a CPU that other processes
// had. The kernel keeps that wait in the thread's scheduler statistics
// (/proc/self/task/TID/schedstat: the time run, then the time waited on a run queue, in ns).
//
// A thread blocked on one of its own helpers is held by that helper's work, not by its turns on
// a busy machine: the page engine's first start waits on the engine's processes as they start,
// which wait for a CPU in turn. So while the thread is blocked on a helper (BlockedOn.h: a thread
// it joins, a process it waits for or reads from), that helper's wait for a CPU is taken off the
// blocked time; one helper's only, since a blocked thread waits on one thing at a time. What the
// thread is blocked on is looked at every few milliseconds by a thread of the stopwatch's own (the
// kernel notes a wait for a CPU once it ends, so the last wait of a helper that ends the moment
// it has the CPU again goes uncounted). A
// thread asleep, or blocked on something else, beside busy helpers counts whole, and the time it
// ran always does.
//
// The thread's CPU time alone would miss a thread blocked in a wait, which holds a window just
// as well; the wall clock alone counts every other process's turn on the CPUs, so a busy
// machine would make a free thread look held.

#include <QElapsedTimer>
#include <memory>
#include <sys/types.h>

namespace testing_support {

struct SchedStat {
    long long ranNs = 0;
    long long waitedNs = 0; // ready to run, but on a run queue
};

// The statistics of thread `tid` of this process since it started; zeros when the kernel keeps
// none, so that every span then counts whole, as on the wall clock.
SchedStat schedStatOf(pid_t tid);

pid_t currentThreadId();

// The held time of the thread that starts it, read from any thread.
class HeldStopwatch {
public:
    HeldStopwatch();
    ~HeldStopwatch();
    HeldStopwatch(const HeldStopwatch&) = delete;
    HeldStopwatch& operator=(const HeldStopwatch&) = delete;

    void start();
    qint64 elapsedMs() const;
    // The held time up to now, and starts again from now.
    qint64 restart();

private:
    struct Reading {
        qint64 wallNs = 0;
        SchedStat own;
        long long helpersWaitedNs = 0; // while the thread was blocked on them
    };
    Reading read() const;
    static long long heldNs(const Reading& from, const Reading& to);

    class HelperWaits;
    pid_t tid_ = 0;
    std::unique_ptr<HelperWaits> helpers_;
    QElapsedTimer wall_;
    Reading started_;
};

} // namespace testing_support
