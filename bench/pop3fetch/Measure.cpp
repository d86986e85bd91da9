// Runs a program and reports what it cost, measured from a parent as small as this one: a
// process started straight from the benchmark would count the benchmark's own memory (held
// before exec) as its peak.
//
//     pop3fetch_measure OUTPUT PROGRAM [ARGUMENTS...]
//
// The program's output goes to OUTPUT; this prints "wall W cpu C sys Y peak_kb P status S"
// (C is user and system time together, Y the system's part of it).
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return 1;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    std::printf("wall %.4f cpu %.4f sys %.4f peak_kb %ld status %d\n", wall,
                seconds(usage.ru_utime) + seconds(usage.ru_stime), seconds(usage.ru_stime),
                usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    return 0;
}
