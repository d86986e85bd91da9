#pragma once
// The CPU time a process or a thread has spent: how the program judges the work of what it
// bounds (a page's renderer, a page's layout, a turn of the event pump), which a busy machine
// does not inflate the way it stretches the wall clock.

#include <QtGlobal>
#include <chrono>
#include <optional>

namespace platform {

// User and system time of all the threads of process `pid` (its children not counted);
// nullopt when the process is gone or its statistics cannot be read.
std::optional<std::chrono::milliseconds> processCpuTime(qint64 pid);

// The CPU time the calling thread has spent.
std::chrono::microseconds threadCpuTime();

} // namespace platform
