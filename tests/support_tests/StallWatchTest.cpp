// The stall watch the window tests share, on a busy machine: a window's thread that computes or
// is blocked for long is caught however many processes share the CPUs, also while busy helpers
// of its own that it does not wait on wait for a CPU beside it; one that they only keep waiting
// for a CPU, itself or through a helper it joins, is not.
#include "tests/support/StallWatch.h"
#include "tests/support/CpuLoad.h"
#include "tests/support/HeldStopwatch.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <csignal>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

constexpr qint64 kHoldMs = 1500;

qint64 threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// What a hold leaves until the watch has been read: processes or threads that take part.
using Left = std::shared_ptr<void>;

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

// Joins a thread of its own that computes for `ms`, which the machine gives little of a CPU:
// pinned to one beside processes that spin on it. The processes go on until the caller is done
// with the watch.
Left joinAHelperThatOnlyWaitsForACpu(qint64 ms) {
    cpu_set_t all;
    EXPECT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    auto beside = std::make_shared<CpuLoad>(15); // forked from this thread: pinned to its CPU
    EXPECT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
    std::thread([ms, one] {
        EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        compute(ms);
        // The kernel notes a wait for a CPU once it ends: the helper stays a moment, as a worker
        // does that gives back its result, so that its last wait is read before it goes.
        QThread::msleep(50);
    }).join();
    return beside;
}

// Asleep for `ms` beside helpers of its own that compute all along, as a renderer laying out a
// page does beside the window, and wait for a CPU as often as the machine makes them: the
// window waits on none of them. They go on until the caller is done with the watch, so that
// their statistics are there to be read.
Left asleepBeside(const std::function<Left()>& busyHelpers, qint64 ms) {
    Left helpers = busyHelpers();
    QThread::msleep(static_cast<unsigned long>(ms));
    return helpers;
}

// A process of this session that spins until it is let go.
Left aBusyProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        volatile unsigned long long spin = 0;
        for (;;)
            spin = spin + 1;
    }
    EXPECT_GT(child, 0);
    return Left(nullptr, [child](void*) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
}

// `count` threads of this process that spin until they are let go.
Left busyThreads(int count) {
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto threads = std::make_shared<std::vector<std::thread>>();
    for (int i = 0; i < count; ++i)
        threads->emplace_back([stop] {
            volatile unsigned long long spin = 0;
            while (!stop->load())
                spin = spin + 1;
        });
    return Left(nullptr, [stop, threads](void*) {
        stop->store(true);
        for (std::thread& thread : *threads)
            thread.join();
    });
}

struct Gaps {
    qint64 held = -1;
    qint64 onTheClock = -1;
};

// The watch's longest gap on a thread with an event loop of its own, as a window's, that `hold`
// holds once; the thread ends with it, and so do the CPU it was pinned to and what `hold` left.
Gaps watchAThreadThat(const std::function<Left()>& hold) {
    Gaps gaps;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        StallWatch stalls;
        const Left left = hold();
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
        std::function<Left()> hold;
        bool held;
    } rows[] = {
        {"computes",
         [] {
             compute(kHoldMs);
             return Left();
         },
         true},
        {"is blocked on a pipe",
         [] {
             blockOnAPipe(kHoldMs);
             return Left();
         },
         true},
        {"only waits for a CPU", [] { return std::make_shared<CpuLoad>(onlyWaitForACpu(kHoldMs)); },
         false},
        {"is asleep beside a busy process of its own",
         [] { return asleepBeside(aBusyProcess, kHoldMs); }, true},
        {"is asleep beside four busy threads of its own",
         [] { return asleepBeside([] { return busyThreads(4); }, kHoldMs); }, true},
        {"joins a thread of its own that only waits for a CPU",
         [] { return joinAHelperThatOnlyWaitsForACpu(100); }, false},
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
