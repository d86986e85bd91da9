#include "platform/StopSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The write end of the pipe, for the handler; -1 while no instance is installed.
volatile sig_atomic_t writeEnd = -1;

constexpr int kSignals[] = {SIGTERM, SIGINT};

// Async-signal-safe: one write, errno kept. A full pipe drops the byte; the stops already
// waiting in it are enough.
extern "C" void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (writeEnd >= 0) {
        const ssize_t written = ::write(writeEnd, &byte, 1);
        (void)written;
    }
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    writeEnd = pipe_[1];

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
    delete notifier_;
    for (int end : pipe_) {
        if (end >= 0) ::close(end);
    }
}

void StopSignals::readPipe() {
    unsigned char bytes[64];
    ssize_t count;
    while ((count = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit stopRequested(bytes[i]);
    }
}

} // namespace platform
