#pragma once
// Opening a file with the program the desktop associates with it.

#include "platform/Service.h"

#include <QString>
#include <utility>

namespace platform {

class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    // Opens `file` (relative to `folder`, or a full path) with `folder` as working folder.
    // Returns a code in the shell's convention: above 32 on success; 2 the file is missing,
    // 3 the folder is missing, 5 access denied, 8 out of memory, 31 no program to open it with.
    // The file's full path reaches the opener as one argument, never through a shell.
    virtual int open(const QString& folder, const QString& file) = 0;
};

// The desktop's opener: `program` (by default "xdg-open", found on the PATH) started with the
// file's full path as its only argument. It returns once the opener has started.
class DesktopShellOpen : public ShellOpen {
public:
    explicit DesktopShellOpen(QString program = QStringLiteral("xdg-open"))
        : program_(std::move(program)) {}
    int open(const QString& folder, const QString& file) override;

private:
    QString program_;
};

inline ShellOpen& shellOpen() {
    return service<ShellOpen>();
}

} // namespace platform
