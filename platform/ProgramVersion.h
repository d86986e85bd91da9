#pragma once
// The program's version, as its build gives it (the project version in CMakeLists.txt):
// major.minor.build.revision, missing parts 0.

#include <QString>

namespace platform {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
    bool operator==(const ProgramVersion&) const = default;
};

// "1.0.0.10" -> {1, 0, 0, 10}; a part that is missing or not a number is 0.
ProgramVersion parseProgramVersion(const QString& text);

ProgramVersion programVersion();

} // namespace platform
