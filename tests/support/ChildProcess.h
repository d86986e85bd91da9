#pragma once
// A program run as a child of the test, without Qt's event loop: started, waited for, or stopped
// with SIGTERM and a wait. For servers and tools the fixtures start.

#include <QStringList>
#include <sys/resource.h>
#include <sys/types.h>

namespace testing_support {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `arguments`; its output goes to `outputFile` (or is dropped).
    bool start(const QString& program, const QStringList& arguments,
               const QString& outputFile = {});
    // True while the child has not ended.
    bool running();
    // Sends SIGTERM and waits for the end. Does nothing when not running.
    void stop();
    // Sends `signalNumber`; false when the child is not running.
    bool signal(int signalNumber);
    // Waits for the end; the exit status (-1 when killed or never started). With `usage`, the
    // processor time and peak memory of the child and of what it waited for go there.
    int wait(rusage* usage = nullptr);
    // The child's process id; -1 before a start.
    pid_t pid() const { return pid_; }

    // Runs a program to its end; its exit status.
    static int run(const QString& program, const QStringList& arguments,
                   const QString& outputFile = {});

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

} // namespace testing_support
