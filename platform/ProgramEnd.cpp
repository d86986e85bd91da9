#include "platform/ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
class ProcessEnd : public ProgramEnd {
public:
    // Every file of the program is closed by the procedure that opened it and the settings
    // store is on disk after each write, so nothing is left to flush but the standard streams.
    void end(int exitCode) override {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
};
} // namespace

template <>
ProgramEnd& defaultService<ProgramEnd>() {
    static ProcessEnd real;
    return real;
}

} // namespace platform
