#pragma once
// What the filters a received message met ask for: a forward copy of the message queued in
// Mail Out under "<n>fw<id>", and an automatic reply under "<n>au<id>", n being the filter's
// FilterNumber. Nothing is sent here; the outbox run after the pickup sends them.

#include <QString>

namespace engine {

class EngineHost;
struct PickupRun;
struct ReceivedMessage;

// The name of the file that tells a forward's recipient why the message came, kept under the
// copy's id; a received attachment of this name is kept under another one.
inline const QString kInformationFileName = QStringLiteral("vantro_info.txt");

// For every loaded filter in order: when it matched, its forward and then its reply; its
// ForwardReason emptied either way. Sets message.bForwardedByFilter and message.bAutoReplied,
// also when the copy or reply existed already from an earlier pickup of the same message.
// False when a copy or reply could not be written (nothing of it is left): the message must
// not count as stored, so the next pickup makes it again.
bool RunFilterActions(PickupRun& run, EngineHost& host, ReceivedMessage& message);

} // namespace engine
