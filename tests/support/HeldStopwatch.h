#pragma once
// How long a thread was held: the time it ran or was blocked (on a lock, a pipe, a sleep,
// another process), without the time it was ready but waited for a CPU that other processes
// had. The kernel keeps that wait in the thread's scheduler statistics
// (/proc/self/task/TID/schedstat: the time run, then the time waited on a run queue, in ns).
//
// A thread blocked on its own helpers is held by their work, not by their turns on a busy
// machine: the page engine's first start waits on the engine's processes as they start, which
// wait for a CPU in turn. So the blocked time is counted less the longest wait for a CPU of one
// helper in the same span: another thread of this process, or a process it started in its own
// session (the page engine's; a busy machine's other programs run in sessions of their own). One
// helper's only, since a blocked thread waits on one thing at a time; the time the thread ran
// always counts whole.
//
// The thread's CPU time alone would miss a thread blocked in a wait, which holds a window just
// as well; the wall clock alone counts every other process's turn on the CPUs, so a busy
// machine would make a free thread look held.

#include <QElapsedTimer>
#include <map>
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

// The wait for a CPU so far of each helper of thread `watched` (see above), by thread id.
std::map<pid_t, long long> helperWaitsNs(pid_t watched);

// The held time of the thread that starts it, read from any thread.
class HeldStopwatch {
public:
    void start();
    qint64 elapsedMs() const;
    // The held time up to now, and starts again from now.
    qint64 restart();

private:
    struct Reading {
        qint64 wallNs = 0;
        SchedStat own;
        std::map<pid_t, long long> helpers;
    };
    Reading read() const;
    static long long heldNs(const Reading& from, const Reading& to);

    pid_t tid_ = 0;
    QElapsedTimer wall_;
    Reading started_;
};

} // namespace testing_support
