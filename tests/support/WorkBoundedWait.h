#pragma once
// Waiting for an outcome that the test's own process works towards, bounded on that work: on a
// busy machine the wall clock runs on while the process waits for a CPU, its work does not.

#include "tests/support/CpuStopwatch.h"

#include <QTest>
#include <functional>

namespace testing_support {

// The far bound on the clock for a wait that does no work (a deadlock): the work bound catches
// everything else.
constexpr int kIdleBackstopMs = 600000;

// Waits for `condition`, taking the thread's events, until it holds or the process has spent
// `cpuMs` of CPU time since the call; `spentMs` gets what it spent.
inline bool waitWhileWorking(const std::function<bool()>& condition, qint64 cpuMs,
                             qint64& spentMs) {
    CpuStopwatch work;
    const bool met =
        QTest::qWaitFor([&] { return condition() || work.elapsedMs() > cpuMs; }, kIdleBackstopMs);
    spentMs = work.elapsedMs();
    return met && condition();
}

} // namespace testing_support
