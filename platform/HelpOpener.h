#pragma once
// Showing a page of the program's help: an HTML file of the "help" folder beside the program.

#include "platform/Service.h"

#include <QString>

namespace platform {

class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    // Shows the page at `pagePath` in the program's help window (platform/HelpWindow.h), the
    // one window of the help, and returns at once. Nothing is reported: a missing page has no
    // effect the program looks at.
    virtual void open(const QString& pagePath) = 0;
};

inline HelpOpener& helpOpener() {
    return service<HelpOpener>();
}

} // namespace platform
