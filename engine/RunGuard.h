#pragma once
// The one guard that keeps runs apart. A pickup, a send or a collect-all pass pumps window
// events while it works, so the user can ask for another run from inside it; the guard refuses
// that request instead of letting two runs share the session, the index files and the flags.
//
// A run takes the guard with tryClaim for its whole length and gives it back when its Claim
// ends. What the holder starts itself (a pass's pickups, a pickup's own outbox send, its purge)
// runs under the holder's guard through within(). Anything else asked for meanwhile — another
// pass, pickup or send, a profile switch, a deletion — is refused with a status text and must
// then do nothing at all.
//
// The guard must outlive every Claim taken on it.

#include <QString>
#include <optional>

namespace engine {

class EngineHost;

enum class RunKind { CollectAll, Pickup, Send, ProfileSwitch, Deletion };

class RunGuard {
public:
    // A hold on the guard; the guard is free again once the outermost Claim has ended.
    class Claim {
    public:
        Claim() = default;
        Claim(Claim&& other) noexcept;
        Claim& operator=(Claim&& other) noexcept;
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim() { release(); }

        // True when the run may go on.
        explicit operator bool() const { return guard_ != nullptr; }
        // Ends this hold early.
        void release();

    private:
        friend class RunGuard;
        explicit Claim(RunGuard* guard) : guard_(guard) {}
        RunGuard* guard_ = nullptr;
    };

    // Takes the guard for a run of `kind`. When another run holds it, shows why through
    // host.UpdateStatus and returns an empty Claim; the guard and its holder stay as they were.
    Claim tryClaim(RunKind kind, EngineHost& host);

    // A step that the holder of `holder` starts itself: it runs under that hold, whatever kind
    // it is. Empty when `holder` is empty or belongs to another guard.
    Claim within(const Claim& holder);

    bool isHeld() const { return depth_ > 0; }
    // The kind of the run that took the guard, while it is held.
    std::optional<RunKind> holder() const;

    // The status text that refuses a request while a run of `holder` holds the guard.
    static QString refusalText(RunKind holder);

private:
    void leave();

    int depth_ = 0;
    RunKind kind_ = RunKind::Pickup;
};

} // namespace engine
