#pragma once
// A window manager (openbox) on the test's X display ($DISPLAY): frames, stacking, focus and
// minimising as a desktop gives them. Started as a child of the test, stopped with the object.

#include "tests/support/ChildProcess.h"

#include <QString>

namespace testing_support {

class WindowManager {
public:
    // Starts it and waits until it has taken the screen (it names its check window on the root
    // window); its output goes to `logFile`. False when it ended before, or did not in time.
    bool start(const QString& logFile);

private:
    ChildProcess process_;
};

} // namespace testing_support
