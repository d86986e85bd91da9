#pragma once
// The steps that attachment screening and the filters take inside the storing of a received
// message, each called by StoreReceivedMessage at its place.

#include "platform/mime/MailMessage.h"

#include <QString>

namespace engine {

class EngineHost;
struct EngineState;
struct PickupRun;
struct ReceivedMessage;

// Screens one attachment, kept under `name`, between its listing and its saving: whether its
// type is prohibited (message.bHasProhibited) and whether forwards may carry it.
void ScreenReceivedAttachment(PickupRun& run, EngineHost& host, ReceivedMessage& message,
                              const platform::mime::MailAttachment& attachment,
                              const QString& name);

// Runs once the message's files are written and before its inbox status is settled: the filters
// with their actions (forwards, automatic replies), then the actions for blocked attachments.
// The filters are skipped for a message with a prohibited attachment while screening comes
// before them and the blocked-attachment options say not to process such mail; the actions run
// only when no matched filter stopped further filters. Sets the message's flags that decide the
// status, and may set run.bDeleteThis. False when something the message asked for could not be
// written to Mail Out: its store fails, and the next pickup handles it again.
bool ProcessReceivedMessage(PickupRun& run, EngineHost& host, EngineState& state,
                            ReceivedMessage& message);

} // namespace engine
