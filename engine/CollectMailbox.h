#pragma once
// One complete pickup of one mailbox: its options and schedule gate, the error log, progress
// window and dial-up, the POP3 session, the message loop, then the sync, the QUIT that makes the
// removals final, the purge of Mail In, the mailbox's outbox send, the error log and the
// clean-up.
//
// The pickup holds the run guard from its first step to its end, whichever way it ends: a run
// asked for from inside it (a menu command while a session event lets the window work, a timer
// under the schedule question or the password box) is refused with the guard's status text.

#include "engine/RunGuard.h"

#include <QString>

namespace engine {

class EngineHost;
struct EngineState;

// Picks up `sMailbox`. `bAll`: the pickup is one step of a collect-all pass, which skips a
// mailbox outside its schedule without asking and offers no error log. `pass`: the claim of the
// collect-all pass it runs in, under which it then runs; without one the pickup takes the guard
// itself, and does nothing when another run holds it. False when the pickup ran into an error
// (its lines go to the error log); true when it ended well, was stopped, skipped or refused.
bool CollectMailbox(EngineHost& host, EngineState& state, const QString& sMailbox, bool bAll,
                    const RunGuard::Claim* pass = nullptr);

} // namespace engine
