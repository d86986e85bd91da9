#include "tests/support/HeldStopwatch.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

namespace {

QByteArray taskFolder(pid_t pid, pid_t tid) {
    return "/proc/" + QByteArray::number(pid) + "/task/" + QByteArray::number(tid);
}

SchedStat readSchedStat(const QByteArray& task) {
    SchedStat stat;
    std::FILE* file = std::fopen((task + "/schedstat").constData(), "r");
    if (!file) return stat;
    if (std::fscanf(file, "%lld %lld", &stat.ranNs, &stat.waitedNs) != 2) stat = {};
    std::fclose(file);
    return stat;
}

QList<pid_t> threadsOf(pid_t pid) {
    QList<pid_t> tids;
    DIR* dir = ::opendir(("/proc/" + QByteArray::number(pid) + "/task").constData());
    if (!dir) return tids;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t tid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (tid > 0) tids << tid;
    }
    ::closedir(dir);
    return tids;
}

// The processes a thread started (the kernel lists them with the thread that forked them).
QList<pid_t> childrenOf(const QByteArray& task) {
    QList<pid_t> children;
    std::FILE* file = std::fopen((task + "/children").constData(), "r");
    if (!file) return children;
    long long pid = 0;
    while (std::fscanf(file, "%lld", &pid) == 1)
        children << static_cast<pid_t>(pid);
    std::fclose(file);
    return children;
}

void addHelpers(pid_t pid, pid_t watched, pid_t session, std::map<pid_t, long long>& waits) {
    for (pid_t tid : threadsOf(pid)) {
        const QByteArray task = taskFolder(pid, tid);
        if (tid != watched) waits[tid] = readSchedStat(task).waitedNs;
        for (pid_t child : childrenOf(task))
            if (::getsid(child) == session) addHelpers(child, watched, session, waits);
    }
}

} // namespace

SchedStat schedStatOf(pid_t tid) {
    return readSchedStat(taskFolder(::getpid(), tid));
}

pid_t currentThreadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

std::map<pid_t, long long> helperWaitsNs(pid_t watched) {
    std::map<pid_t, long long> waits;
    addHelpers(::getpid(), watched, ::getsid(0), waits);
    return waits;
}

void HeldStopwatch::start() {
    tid_ = currentThreadId();
    wall_.start();
    started_ = read();
}

qint64 HeldStopwatch::elapsedMs() const {
    return heldNs(started_, read()) / 1000000;
}

qint64 HeldStopwatch::restart() {
    const Reading now = read();
    const long long held = heldNs(started_, now);
    wall_.start();
    started_ = now;
    started_.wallNs = 0;
    return held / 1000000;
}

HeldStopwatch::Reading HeldStopwatch::read() const {
    Reading reading;
    reading.wallNs = wall_.nsecsElapsed();
    reading.own = schedStatOf(tid_);
    reading.helpers = helperWaitsNs(tid_);
    return reading;
}

long long HeldStopwatch::heldNs(const Reading& from, const Reading& to) {
    // Counted by its end: a thread that started within the span waited all of its wait in it.
    long long helperWait = 0;
    for (const auto& [tid, waited] : to.helpers) {
        const auto before = from.helpers.find(tid);
        helperWait =
            std::max(helperWait, waited - (before == from.helpers.end() ? 0 : before->second));
    }
    const long long ran = std::max(0LL, to.own.ranNs - from.own.ranNs);
    const long long waited = to.own.waitedNs - from.own.waitedNs;
    const long long blocked = std::max(0LL, to.wallNs - from.wallNs - waited - ran);
    return ran + std::max(0LL, blocked - helperWait);
}

} // namespace testing_support
