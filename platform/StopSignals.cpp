#include "platform/StopSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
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

// Tells the watchdog to end; no signal has the number 0.
constexpr unsigned char kEndWatch = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT};

void writeByte(int fd, unsigned char byte) {
    if (fd < 0) return;
    const ssize_t written = ::write(fd, &byte, 1);
    (void)written;
}

// Async-signal-safe: atomics, writes and _exit only, errno kept. A second stop ends the process
// whether or not the loop has taken the first: the user asks again because the first is taking
// too long.
extern "C" void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    int none = 0;
    if (!firstStop.compare_exchange_strong(none, signalNumber)) _exit(128 + signalNumber);
    const auto byte = static_cast<unsigned char>(signalNumber);
    writeByte(writeEnd, byte);
    writeByte(watchEnd, byte);
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(watchPipe_, O_CLOEXEC) != 0) return;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    firstStop = 0;
    taken = false;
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

// On its own thread: waits for a stop, then gives the loop its grace to take it.
void StopSignals::watch() {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        unsigned char byte = kEndWatch;
        const ssize_t got = ::read(watchPipe_[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == kEndWatch) return;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kGraceMilliseconds);
        while (!taken) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) _exit(128 + firstStop);
            // Looks again every 50 ms; an end of the watch cuts the wait short.
            pollfd end{watchPipe_[0], POLLIN, 0};
            if (::poll(&end, 1, int(std::min<long long>(left.count(), 50))) > 0) {
                if (::read(watchPipe_[0], &byte, 1) <= 0 || byte == kEndWatch) return;
            }
        }
    }
}

} // namespace platform

#include "moc_StopSignals.cpp"
