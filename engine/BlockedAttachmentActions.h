#pragma once
// What a pickup does, beyond keeping them out of forwards, for a message with a prohibited
// attachment, as the blocked-attachment options ask: remove it from the server, reply to its
// sender, and send a copy of the whole message with its files to a checker address.

#include "engine/QueuedMessage.h"

namespace engine {

class EngineHost;
struct PickupRun;
struct ReceivedMessage;

// The actions, in order: removal (run.bDeleteThis), the reply "aa<id>" (message.bAutoReplied,
// set also when nothing gets queued), the checker copy (message.bCheckerForwarded, set also when
// the copy exists already). Only for a message with a prohibited attachment that no filter
// stopped. False when a reply or copy could not be written: the message must not count as
// stored, so the next pickup handles it again.
bool RunBlockedAttachmentActions(PickupRun& run, EngineHost& host, ReceivedMessage& message);

// The checker copy "af<id>" of the message in the folder of run.sSendMailbox: its page, side
// file and stored attachments, with a status-1 record to the checker address listing all its
// attachments. Made only when the message's page exists.
QueueResult QueueCheckerCopy(PickupRun& run, EngineHost& host, const ReceivedMessage& message);

} // namespace engine
