#pragma once
// EngineHost double for long runs: keeps nothing per message (no status texts, no rows), only
// the number of rows added, so a run's memory is the engine's own.

#include "tests/support/RecordingEngineHost.h"

namespace testing_support {

class CountingEngineHost : public RecordingEngineHost {
public:
    int rows = 0;
    void UpdateStatus(const QString&) override {}
    void AddToList(const store::MessageRecord&, const QString&) override { ++rows; }
};

} // namespace testing_support
