#pragma once
// A busy machine for the tests that must hold on one: processes that only compute, each in a
// session of its own as other programs' processes are, started by the test beside itself and
// ended with it (SIGKILL and a wait, also when the test fails).
//
// They are forked from the calling thread, so they take its CPUs (sched_setaffinity) and its
// scheduling policy, and the kernel ends them when that thread ends.

#include <sys/types.h>
#include <utility>
#include <vector>

namespace testing_support {

class CpuLoad {
public:
    // Starts `processes` processes that spin on a CPU until the load is stopped or goes.
    explicit CpuLoad(int processes);
    // `perCore` processes for each CPU the calling thread may run on.
    static CpuLoad perCore(int perCore);
    ~CpuLoad() { stop(); }
    CpuLoad(CpuLoad&& other) noexcept : children_(std::exchange(other.children_, {})) {}
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;
    CpuLoad& operator=(CpuLoad&&) = delete;

    int processes() const { return static_cast<int>(children_.size()); }
    void stop();

private:
    std::vector<pid_t> children_;
};

} // namespace testing_support
