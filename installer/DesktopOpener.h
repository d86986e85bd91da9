#pragma once
// Hands a file, folder, web address or "mailto:" address to the desktop's own program for it.

#include <QString>

namespace installer {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Starts the desktop's opener for `target` without waiting; false when it could not start.
    virtual bool open(const QString& target) = 0;
};

// xdg-open, started detached.
class XdgOpener : public DesktopOpener {
public:
    bool open(const QString& target) override;
};

} // namespace installer
