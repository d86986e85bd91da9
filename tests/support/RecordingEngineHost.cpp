/*
 * Logs window and button changes as texts in one list, which keeps their order; pumping is only
 * counted, then handed to onPump if set.
 */
#include "tests/support/RecordingEngineHost.h"

namespace testing_support {

void RecordingEngineHost::showProgressWindow() {
    events.append(QStringLiteral("show progress"));
    windowVisible = true;
}

void RecordingEngineHost::setStopEnabled(bool enabled) {
    events.append(enabled ? QStringLiteral("stop on") : QStringLiteral("stop off"));
    stopEnabled = enabled;
}

void RecordingEngineHost::pumpEvents() {
    ++pumps;
    if (onPump) onPump();
}

} // namespace testing_support
