// Stands in for the sending run until it is built: it sends nothing and only counts its calls,
// so the pickup's tests can see whether the pickup asked for its outbox send.
#include "engine/OutboxRun.h"

namespace engine {

int outboxRunPlaceholderCalls = 0;

void ClearOutbox(EngineHost&, EngineState&, const QString&, const QString&, bool) {
    ++outboxRunPlaceholderCalls;
}

} // namespace engine
