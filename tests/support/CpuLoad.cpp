#include "tests/support/CpuLoad.h"

#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

CpuLoad::CpuLoad(int processes) {
    const pid_t parent = ::getpid();
    for (int i = 0; i < processes; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Ends with the test even when the test itself is killed, also when that came
            // before the request took effect. Only async-signal-safe calls: the test has threads.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(0);
            // A session of its own, as another program's process has: the scheduler shares
            // the CPUs between sessions first, and processes left in the test's own session
            // would take its share from the test and the page engine it starts, as no other
            // program on the machine can.
            ::setsid();
            volatile unsigned long long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        if (child > 0) children_.push_back(child);
    }
}

CpuLoad CpuLoad::perCore(int perCore) {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cores = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    return CpuLoad(perCore * cores);
}

void CpuLoad::stop() {
    for (pid_t child : children_)
        ::kill(child, SIGKILL);
    for (pid_t child : children_) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

} // namespace testing_support
