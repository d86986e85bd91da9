#include "tests/support/CpuLoad.h"

#include <QDir>
#include <cerrno>
#include <csignal>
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

namespace {

// Sets the CPUs of every thread of this process.
void keepProcessTo(const cpu_set_t& cpus) {
    const QStringList threads =
        QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads)
        ::sched_setaffinity(thread.toInt(), sizeof cpus, &cpus);
}

} // namespace

CpuLoad CpuLoad::perCore(int perCore) {
    cpu_set_t all;
    CPU_ZERO(&all);
    if (::sched_getaffinity(0, sizeof all, &all) != 0) return CpuLoad(perCore);
    cpu_set_t few;
    CPU_ZERO(&few);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < kBusyCores; ++cpu) {
        if (!CPU_ISSET(cpu, &all)) continue;
        CPU_SET(cpu, &few);
        ++kept;
    }
    keepProcessTo(few);
    CpuLoad load(perCore * CPU_COUNT(&few)); // forked from this thread: on its CPUs
    load.freeCpus_ = all;
    return load;
}

void CpuLoad::stop() {
    for (pid_t child : children_)
        ::kill(child, SIGKILL);
    for (pid_t child : children_) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
    if (freeCpus_) keepProcessTo(*freeCpus_);
    freeCpus_.reset();
}

} // namespace testing_support
