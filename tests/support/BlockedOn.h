#pragma once
// What a thread of this process is blocked on right now, as the kernel shows its system call
// (/proc/self/task/TID/syscall: its number and arguments): the helpers whose work it waits for.
//
// - joining a thread of this process (a futex on the thread's id word, as pthread_join waits):
//   that thread;
// - waiting for a process it started (wait4, waitid): that process's threads;
// - reading or polling a pipe or a socket whose other end (the socket connected to it, a writing
//   end of the pipe) a process it started holds, as the page engine waits on its processes as
//   they start: that process's threads; where this process holds the other end itself, its
//   other threads, since the one that serves it is among them.
//
// Processes count only where they run in this process's session: a busy machine's other
// programs run in sessions of their own. Anything else (a sleep, a lock or condition whose waker
// the kernel does not name) is waiting on no helper: what the thread is blocked for then is its
// own.

#include <set>
#include <sys/types.h>

namespace testing_support {

// The name of the threads that look at what others are blocked on: never helpers themselves.
inline constexpr char kLookerName[] = "blocked-on look";

// A thread of some process, by the folder the kernel keeps for it: /proc/PID/task/TID.
struct Task {
    pid_t pid = 0;
    pid_t tid = 0;
    friend bool operator<(const Task& a, const Task& b) {
        return a.pid != b.pid ? a.pid < b.pid : a.tid < b.tid;
    }
};

// The helpers thread `tid` of this process is blocked on now; empty when it runs, or is
// blocked on none of them.
std::set<Task> blockedOn(pid_t tid);

} // namespace testing_support
