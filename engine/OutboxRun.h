#pragma once
// The sending run of a mailbox's outbox: the pending Mail Out records of that mailbox sent
// through the SMTP component, the Mail Out index rewritten with their new status, and the Mail
// Out purge at its end. A pickup calls it after its message loop, under its own hold on the run
// guard, as ClearOutbox(host, state, sMailbox, "0", false).

#include <QString>

namespace engine {

class EngineHost;
struct EngineState;

// sAcct: the mailbox whose outbox is sent. FolderId: "0" for every pending record of it,
// otherwise the Id of the one record to send. ForceOutboxConnection: dial up first when offline.
void ClearOutbox(EngineHost& host, EngineState& state, const QString& sAcct,
                 const QString& FolderId, bool ForceOutboxConnection);

} // namespace engine
