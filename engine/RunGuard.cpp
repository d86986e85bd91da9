/*
 * Counts nested holds on one guard: the outermost claim sets the kind and a depth of 1, steps
 * inside it add to the depth, and each ending claim takes one off. The depth is a plain int
 * without a lock, so this keeps apart runs nested on one thread.
 */
#include "engine/RunGuard.h"

#include "engine/EngineHost.h"

#include <utility>

namespace engine {

RunGuard::Claim::Claim(Claim&& other) noexcept : guard_(std::exchange(other.guard_, nullptr)) {}

// Gives up its own hold before taking the other's; without the self check, a self-move would drop
// the hold.
RunGuard::Claim& RunGuard::Claim::operator=(Claim&& other) noexcept {
    if (this != &other) {
        release();
        guard_ = std::exchange(other.guard_, nullptr);
    }
    return *this;
}

// Clearing the pointer first makes a second release, or the destructor after it, do nothing.
void RunGuard::Claim::release() {
    if (RunGuard* guard = std::exchange(guard_, nullptr)) guard->leave();
}

RunGuard::Claim RunGuard::tryClaim(RunKind kind, EngineHost& host) {
    if (isHeld()) {
        host.UpdateStatus(refusalText(kind_));
        return Claim();
    }
    kind_ = kind;
    depth_ = 1;
    return Claim(this);
}

// A pickup at depth 1 that starts its own send goes to 2 and back to 1, still held; kind_ stays
// Pickup, so refusals name the outer run.
RunGuard::Claim RunGuard::within(const Claim& holder) {
    if (holder.guard_ != this || !isHeld()) return Claim();
    ++depth_;
    return Claim(this);
}

std::optional<RunKind> RunGuard::holder() const {
    if (!isHeld()) return std::nullopt;
    return kind_;
}

QString RunGuard::refusalText(RunKind holder) {
    switch (holder) {
    case RunKind::Send:
        return QStringLiteral("Please wait - mail is being sent");
    case RunKind::ProfileSwitch:
        return QStringLiteral("Please wait - the profile is being changed");
    case RunKind::Deletion:
        return QStringLiteral("Please wait - messages are being deleted");
    case RunKind::CollectAll:
    case RunKind::Pickup:
        break;
    }
    return QStringLiteral("Please wait - mail is being collected");
}

void RunGuard::leave() {
    if (depth_ > 0) --depth_;
}

} // namespace engine
