#pragma once
// The collect-all pass: every ticked mailbox picked up in list order, all under one hold on the
// run guard. A pickup pumps window events, and the list can be rebuilt meanwhile (a mailbox
// moved, the wizard's finish): the pass reads the ticked names afresh before each pickup, keeps
// nothing of the list across one, and picks each mailbox up at most once.

#include "engine/RunGuard.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace engine {

class EngineHost;
struct EngineState;

// The names of the ticked mailboxes, in list order, as the list stands now.
using TickedMailboxes = std::function<QStringList()>;
// One pickup of the pass, run under the pass's claim; false when it failed.
using PassPickup = std::function<bool(const QString& mailbox, const RunGuard::Claim& pass)>;

// Runs the pass: the names of the mailboxes whose pickup failed, in the order picked up. None
// when another run holds the guard: the request was refused with the guard's status text and
// nothing was picked up.
std::optional<QStringList> CollectAllMailboxes(EngineHost& host, EngineState& state,
                                               const TickedMailboxes& ticked,
                                               const PassPickup& pickup);
// The same, each pickup a full CollectMailbox with bAll True.
std::optional<QStringList> CollectAllMailboxes(EngineHost& host, EngineState& state,
                                               const TickedMailboxes& ticked);

// A collect-all pass is running now.
bool CollectAllRunning(const EngineState& state);

} // namespace engine
