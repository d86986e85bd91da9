#include "engine/ReceivedMessageSteps.h"

namespace engine {

// The pickup reads no screening settings: no attachment type is prohibited.
void ScreenReceivedAttachment(PickupRun&, EngineHost&, ReceivedMessage&,
                              const platform::mime::MailAttachment&, const QString&) {}

// The pickup loads no filters: none matches, and no blocked-attachment action applies.
void ProcessReceivedMessage(PickupRun&, EngineHost&, EngineState&, ReceivedMessage&) {}

} // namespace engine
