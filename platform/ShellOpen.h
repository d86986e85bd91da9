#pragma once
// Opening a file with the program the desktop associates with it.

#include "platform/Service.h"

#include <QString>
#include <functional>
#include <utility>

namespace platform {

class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    // Opens `file` (relative to `folder`, or a full path) with `folder` as working folder.
    // Returns a code in the shell's convention: above 32 on success; 2 the file is missing,
    // 3 the folder is missing, 5 access denied, 8 out of memory, 31 no program to open it with.
    // The file's full path reaches the opener as one argument, never through a shell.
    // Whether the desktop has a program for the file is known only once the opener has looked:
    // `noProgram`, when given, is called later on this thread if it found none.
    virtual int open(const QString& folder, const QString& file,
                     std::function<void()> noProgram = {}) = 0;
};

// The desktop's opener: `program` (by default "xdg-open", found on the PATH) started with the
// file's full path as its only argument. It returns once the opener has started; the opener's
// exit code 3 ("no method available for opening") means there is no program for the file.
class DesktopShellOpen : public ShellOpen {
public:
    explicit DesktopShellOpen(QString program = QStringLiteral("xdg-open"))
        : program_(std::move(program)) {}
    int open(const QString& folder, const QString& file,
             std::function<void()> noProgram = {}) override;

private:
    QString program_;
};

inline ShellOpen& shellOpen() {
    return service<ShellOpen>();
}

} // namespace platform
