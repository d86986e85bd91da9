// The stall watch the window tests share, on a busy machine: a window's thread that computes or
// is blocked for long is caught however many processes share the CPUs, and one that they only
// keep waiting for a CPU is not.
#include "tests/support/StallWatch.h"
#include "tests/support/CpuLoad.h"
#include "tests/support/HeldStopwatch.h"

#include <QElapsedTimer>
#include <QThread>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr qint64 kHoldMs = 1500;

qint64 threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Computes until the thread has run for `ms`, however long the other processes make that.
void compute(qint64 ms) {
    const qint64 start = threadCpuMs();
    volatile unsigned long long spin = 0;
    while (threadCpuMs() - start < ms)
        spin = spin + 1;
}

// Blocked for `ms` in a wait on a pipe that nothing is written to.
void blockOnAPipe(qint64 ms) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    pollfd in{ends[0], POLLIN, 0};
    EXPECT_EQ(::poll(&in, 1, static_cast<int>(ms)), 0);
    ::close(ends[0]);
    ::close(ends[1]);
}

// Ready to run for `ms` but given little of a CPU: pinned to one CPU beside many processes that
// spin on it and take their turns with it. (Under SCHED_IDLE the thread would get less still,
// but only a privileged one may leave that policy again, and a starved thread cannot stop its
// load.) The kernel's statistics of the thread show that it ran and was blocked for far less
// than it waited. The processes go on until the caller is done with the watch, so that the
// wait for their end is no part of the gap.
CpuLoad onlyWaitForACpu(qint64 ms) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    CpuLoad beside(30); // forked from this thread: pinned to its CPU

    const SchedStat before = schedStatOf(currentThreadId());
    QElapsedTimer wall;
    wall.start();
    volatile unsigned long long spin = 0;
    while (wall.elapsed() < ms)
        spin = spin + 1;
    const qint64 wallNs = wall.nsecsElapsed();
    const SchedStat after = schedStatOf(currentThreadId());
    const qint64 ranMs = (after.ranNs - before.ranNs) / 1000000;
    const qint64 waitedMs = (after.waitedNs - before.waitedNs) / 1000000;
    EXPECT_LT(wallNs / 1000000 - waitedMs, 200)
        << "ran " << ranMs << " ms and waited " << waitedMs << " ms for a CPU";
    return beside;
}

struct Gaps {
    qint64 held = -1;
    qint64 onTheClock = -1;
};

// The watch's longest gap on a thread with an event loop of its own, as a window's, that `hold`
// holds once; the thread ends with it, and so do the CPU it was pinned to and the load `hold`
// left.
Gaps watchAThreadThat(const std::function<CpuLoad()>& hold) {
    Gaps gaps;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        StallWatch stalls;
        const CpuLoad left = hold();
        gaps.held = stalls.longest();
        gaps.onTheClock = stalls.longestOnTheClock();
    }));
    thread->start();
    thread->wait();
    return gaps;
}

} // namespace

TEST(StallWatch, CatchesAThreadThatComputesOrIsBlockedAndNotOneThatOnlyWaitsForACpu) {
    const struct {
        const char* what;
        std::function<CpuLoad()> hold;
        bool held;
    } rows[] = {
        {"computes",
         [] {
             compute(kHoldMs);
             return CpuLoad(0);
         },
         true},
        {"is blocked on a pipe",
         [] {
             blockOnAPipe(kHoldMs);
             return CpuLoad(0);
         },
         true},
        {"only waits for a CPU", [] { return onlyWaitForACpu(kHoldMs); }, false},
    };
    const CpuLoad load = CpuLoad::perCore(4);
    ASSERT_GT(load.processes(), 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Gaps gaps = watchAThreadThat(row.hold);
        EXPECT_GT(gaps.onTheClock, 1000);
        if (row.held)
            EXPECT_GT(gaps.held, 1000) << "on the clock " << gaps.onTheClock << " ms";
        else
            EXPECT_LT(gaps.held, 1000) << "on the clock " << gaps.onTheClock << " ms";
    }
}
