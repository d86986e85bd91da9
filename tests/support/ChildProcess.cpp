/*
 * Spawns one program at a time with its three standard streams redirected, and keeps its pid until
 * the child is reaped. A positive pid_ means a child not yet reaped. Whichever of running() and
 * wait() reaps it stores the exit status in status_ and sets pid_ back to -1, so no later signal
 * goes to a pid the kernel may have reused.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testing_support {

bool ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QString& outputFile) {
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& a : arguments)
        texts.push_back(a.toLocal8Bit());
    // argv points into the buffers of `texts`, which must stay unchanged until the spawn returns;
    // the null pointer ends the list, as exec requires.
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);

    const QByteArray output =
        outputFile.isEmpty() ? QByteArray("/dev/null") : outputFile.toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // Has to follow the open of descriptor 1, which it copies: errors then land in the same file
    // as the output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int error = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) pid_ = -1;
    return pid_ > 0;
}

bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // WNOHANG gives 0 while the child still runs. Any other result ends the tracking here, so the
    // status is kept for a later wait().
    if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
}

void ChildProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    wait();
}

bool ChildProcess::signal(int signalNumber) {
    return pid_ > 0 && ::kill(pid_, signalNumber) == 0;
}

int ChildProcess::wait(rusage* usage) {
    if (pid_ > 0) {
        int status = 0;
        // An exit with 3 gives 3; an end by SIGTERM gives -1.
        if (::wait4(pid_, &status, 0, usage) == pid_)
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    return status_;
}

int ChildProcess::run(const QString& program, const QStringList& arguments,
                      const QString& outputFile) {
    ChildProcess child;
    if (!child.start(program, arguments, outputFile)) return -1;
    return child.wait();
}

} // namespace testing_support
