/*
 * Picks up the ticked mailboxes one after another while holding a single claim on the run guard.
 * Each turn asks for the list again and takes the first name not yet done, so the loop ends when
 * no such name is left. Between turns only names are kept, which lets the list change during a
 * pickup.
 */
#include "engine/CollectAll.h"

#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"

#include <QSet>
#include <optional>

namespace engine {

namespace {

// The first ticked mailbox the pass has not picked up yet.
std::optional<QString> NextMailbox(const TickedMailboxes& ticked, const QSet<QString>& done) {
    // With A, B and C ticked and A done, a list rebuilt as C, A, B gives C next.
    for (const QString& name : ticked()) {
        if (!done.contains(name)) return name;
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringList> CollectAllMailboxes(EngineHost& host, EngineState& state,
                                               const TickedMailboxes& ticked,
                                               const PassPickup& pickup) {
    const RunGuard::Claim pass = state.runGuard.tryClaim(RunKind::CollectAll, host);
    if (!pass) return std::nullopt;
    QSet<QString> done;
    QStringList failed;
    while (const std::optional<QString> name = NextMailbox(ticked, done)) {
        // Without this the same name would come up again and the loop would not end.
        done.insert(*name);
        if (!pickup(*name, pass)) failed.append(*name);
    }
    // An empty list means that no pickup failed; nullopt is kept for a refused pass.
    return failed;
}

std::optional<QStringList> CollectAllMailboxes(EngineHost& host, EngineState& state,
                                               const TickedMailboxes& ticked) {
    return CollectAllMailboxes(host, state, ticked,
                               [&](const QString& mailbox, const RunGuard::Claim& pass) {
                                   // The pass's claim goes along because the guard is already
                                   // held: without it CollectMailbox would ask for a claim of its
                                   // own, as a separate run does.
                                   return CollectMailbox(host, state, mailbox, true, &pass);
                               });
}

bool CollectAllRunning(const EngineState& state) {
    return state.runGuard.holder() == RunKind::CollectAll;
}

} // namespace engine
