#include "tests/support/HeldStopwatch.h"
#include "tests/support/BlockedOn.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

namespace {

SchedStat readSchedStat(const Task& task) {
    SchedStat stat;
    const QByteArray path = "/proc/" + QByteArray::number(task.pid) + "/task/" +
                            QByteArray::number(task.tid) + "/schedstat";
    std::FILE* file = std::fopen(path.constData(), "r");
    if (!file) return stat;
    if (std::fscanf(file, "%lld %lld", &stat.ranNs, &stat.waitedNs) != 2) stat = {};
    std::fclose(file);
    return stat;
}

// How often the helpers' waits are read while the thread is blocked on them: the wait of a
// helper in the span between two looks counts where the thread was blocked on it at both.
constexpr std::chrono::milliseconds kLookEvery{5};

} // namespace

// The waits for a CPU of the helpers a thread was blocked on, summed as they are spent.
class HeldStopwatch::HelperWaits {
public:
    explicit HelperWaits(pid_t watched) : watched_(watched), looking_([this] { look(); }) {}
    ~HelperWaits() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        looking_.join();
    }
    long long waitedNs() const { return waitedNs_.load(); }

private:
    void look() {
        // Looked at in time however busy the machine: the looks are short and seldom, and a
        // look that came late would leave a helper's wait uncounted. Where the test may not
        // raise its priority, the looks come as the machine allows.
        ::pthread_setname_np(::pthread_self(), kLookerName);
        const sched_param first{1};
        ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &first);
        std::map<Task, long long> before;
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, kLookEvery, [this] { return stopping_; })) {
            std::map<Task, long long> now;
            for (const Task& helper : blockedOn(watched_))
                now[helper] = readSchedStat(helper).waitedNs;
            long long most = 0;
            for (const auto& [helper, waited] : now)
                if (const auto was = before.find(helper); was != before.end())
                    most = std::max(most, waited - was->second);
            waitedNs_ += most;
            before = std::move(now);
        }
    }

    const pid_t watched_;
    std::atomic<long long> waitedNs_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread looking_;
};

SchedStat schedStatOf(pid_t tid) {
    return readSchedStat({::getpid(), tid});
}

pid_t currentThreadId() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

HeldStopwatch::HeldStopwatch() = default;
HeldStopwatch::~HeldStopwatch() = default;

void HeldStopwatch::start() {
    if (tid_ != currentThreadId()) {
        tid_ = currentThreadId();
        helpers_ = std::make_unique<HelperWaits>(tid_);
    }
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
    reading.helpersWaitedNs = helpers_ ? helpers_->waitedNs() : 0;
    return reading;
}

long long HeldStopwatch::heldNs(const Reading& from, const Reading& to) {
    const long long ran = std::max(0LL, to.own.ranNs - from.own.ranNs);
    const long long waited = to.own.waitedNs - from.own.waitedNs;
    const long long blocked = std::max(0LL, to.wallNs - from.wallNs - waited - ran);
    return ran + std::max(0LL, blocked - (to.helpersWaitedNs - from.helpersWaitedNs));
}

} // namespace testing_support
