#include "platform/StopSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

// The write ends of the loop's pipe and of the watchdog's; -1 while no instance is installed.
volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t watchEnd = -1;

// The signal of the first stop; 0 before one came. Lock-free, so the handler may use it.
std::atomic<int> firstStop{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Set once the loop has taken the first stop: the shutdown then runs on its thread.
std::atomic<bool> taken{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The signal of the first further stop; 0 while there was none.
std::atomic<int> furtherStop{0};

// Tells the watchdog to end; no signal has the number 0.
constexpr unsigned char kEndWatch = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT};

void writeByte(int fd, unsigned char byte) {
    if (fd < 0) return;
    const ssize_t written = ::write(fd, &byte, 1);
    (void)written;
}

// Async-signal-safe: atomics and writes only, errno kept. A further stop only wakes the
// watchdog, which gives the shutdown its grace.
extern "C" void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    int none = 0;
    if (firstStop.compare_exchange_strong(none, signalNumber)) {
        writeByte(writeEnd, byte);
    } else {
        none = 0;
        furtherStop.compare_exchange_strong(none, signalNumber);
    }
    writeByte(watchEnd, byte);
    errno = savedErrno;
}

using Clock = std::chrono::steady_clock;

// Waits until `done` holds or `deadline` passes, reading what comes through the watch pipe
// meanwhile: false when told to end the watch. With no deadline only a byte in the pipe makes it
// look at `done` again; with one it looks every 50 ms as well.
template <class Done>
bool waitUntil(int watchFd, std::optional<Clock::time_point> deadline, Done done) {
    while (!done()) {
        int timeout = -1;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0) return true;
            timeout = int(std::min<long long>(left.count(), 50));
        }
        pollfd end{watchFd, POLLIN, 0};
        if (::poll(&end, 1, timeout) > 0) {
            unsigned char byte = kEndWatch;
            if (::read(watchFd, &byte, 1) <= 0 || byte == kEndWatch) return false;
        }
    }
    return true;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(watchPipe_, O_CLOEXEC) != 0) return;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    firstStop = 0;
    taken = false;
    furtherStop = 0;
    writeEnd = pipe_[1];
    watchEnd = watchPipe_[1];
    watchdog_ = std::thread([this] { watch(); });

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (int signalNumber : kSignals)
        installed_ = ::sigaction(signalNumber, &action, nullptr) == 0 && installed_;
}

StopSignals::~StopSignals() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &fallback, nullptr);
    writeEnd = -1;
    watchEnd = -1;
    if (watchdog_.joinable()) {
        writeByte(watchPipe_[1], kEndWatch);
        watchdog_.join();
    }
    delete notifier_;
    for (int end : {pipe_[0], pipe_[1], watchPipe_[0], watchPipe_[1]}) {
        if (end >= 0) ::close(end);
    }
}

void StopSignals::readPipe() {
    unsigned char bytes[64];
    ssize_t count;
    while ((count = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
        taken = true;
        for (ssize_t i = 0; i < count; ++i)
            emit stopRequested(bytes[i]);
    }
}

// On its own thread: waits for the first stop and gives the loop its grace to take it; then, at
// a further stop, gives the shutdown its grace.
void StopSignals::watch() {
    unsigned char byte = kEndWatch;
    for (;;) {
        const ssize_t got = ::read(watchPipe_[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == kEndWatch) return;
        break;
    }
    const auto grace = std::chrono::milliseconds(kGraceMilliseconds);
    if (!waitUntil(watchPipe_[0], Clock::now() + grace, [] { return taken.load(); })) return;
    if (!taken) _exit(128 + firstStop);
    if (!waitUntil(watchPipe_[0], std::nullopt, [] { return furtherStop != 0; })) return;
    if (!waitUntil(watchPipe_[0], Clock::now() + grace, [] { return false; })) return;
    _exit(128 + furtherStop);
}

} // namespace platform

#include "moc_StopSignals.cpp"
