#pragma once
// Ending the program at once, the last step of the shutdown: no window's close handling and no
// further code of the program runs, whatever was in progress.

#include "platform/Service.h"

namespace platform {

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // Ends the process with `exitCode`. The real service never returns; a test double does, so
    // a caller returns straight after this call.
    virtual void end(int exitCode = 0) = 0;
};

inline ProgramEnd& programEnd() {
    return service<ProgramEnd>();
}

} // namespace platform
