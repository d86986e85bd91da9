#pragma once
// A busy machine for the tests that must hold on one: processes that only compute, each in a
// session of its own as other programs' processes are, started by the test beside itself and
// ended with it (SIGKILL and a wait, also when the test fails).
//
// They are forked from the calling thread, so they take its CPUs (sched_setaffinity) and its
// scheduling policy, and the kernel ends them when that thread ends.

#include <optional>
#include <sched.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testing_support {

class CpuLoad {
public:
    // How many of the machine's CPUs a test made busy keeps to (perCore).
    static constexpr int kBusyCores = 2;

    // Starts `processes` processes that spin on a CPU until the load is stopped or goes.
    explicit CpuLoad(int processes);
    // `perCore` processes for each of kBusyCores CPUs of the test's, and every thread of the
    // test's process kept on those CPUs while the load lasts; what the test starts meanwhile
    // (a page engine's processes, a worker thread) inherits them. So the test meets a machine
    // busy all over, and the tests that ctest runs beside it keep the other CPUs: burners in
    // sessions of their own spread over every CPU would leave the whole of ctest's session a
    // share of one session in many.
    static CpuLoad perCore(int perCore);
    ~CpuLoad() { stop(); }
    CpuLoad(CpuLoad&& other) noexcept
        : children_(std::exchange(other.children_, {})),
          freeCpus_(std::exchange(other.freeCpus_, std::nullopt)) {}
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;
    CpuLoad& operator=(CpuLoad&&) = delete;

    int processes() const { return static_cast<int>(children_.size()); }
    // Ends the processes, and gives the test's threads back the CPUs they had before.
    void stop();

private:
    std::vector<pid_t> children_;
    std::optional<cpu_set_t> freeCpus_; // the test's CPUs before perCore kept it to a few
};

} // namespace testing_support
