#pragma once
// The requests to stop that the system sends the process (SIGTERM, SIGINT), delivered on the
// event loop. The signal handler only writes the signal's number to a pipe; the loop reads it
// and emits stopRequested, so whatever the program does about it runs between two events,
// never in the middle of a file write or of any other code.
//
// A stop must end the program even when the window's thread is held up and never gets back to
// its loop: a request the loop has not taken within kGraceMilliseconds ends the process then,
// with 128 plus the signal's number. Nothing is saved from a state that stopped answering, and
// what the last save wrote stays (every rewrite goes through a scratch file and a rename).
//
// A further request does not cut short the shutdown of the first: a desktop that sends its stop
// twice, or a user who asks again, must not cost what the shutdown is saving (the message being
// written among it). Once the loop has taken the first, a further request gives the shutdown
// kGraceMilliseconds more, and a shutdown that has not ended the process by then is ended at
// once with 128 plus the further signal's number.

#include <QObject>
#include <thread>

class QSocketNotifier;

namespace platform {

class StopSignals : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMilliseconds = 3000;

    // Installs the handlers for SIGTERM and SIGINT. One instance per process, made on the thread
    // of the event loop; its end puts the default handling back.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipes or a handler could not be set up (signals then keep their default
    // handling, which ends the process).
    bool installed() const { return installed_; }

signals:
    // A stop was asked for with the signal `signalNumber`; once, for the first stop.
    void stopRequested(int signalNumber);

private:
    void readPipe();
    void watch();

    int pipe_[2] = {-1, -1};
    int watchPipe_[2] = {-1, -1};
    bool installed_ = false;
    QSocketNotifier* notifier_ = nullptr;
    std::thread watchdog_;
};

} // namespace platform
