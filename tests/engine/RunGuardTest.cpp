/*
 * Checks the guard that keeps engine runs from overlapping when the user clicks while a run is
 * pumping events. A request calls tryClaim and gets a claim or a refusal status; a step inside a
 * run calls within with its caller's claim and shares that hold. Runs imitates the nesting of
 * collect, pickup and send, and its fake pump is the place where a second request breaks in. The
 * other tests drive the guard directly to pin down when a claim counts and when the guard becomes
 * free.
 */
#include "engine/RunGuard.h"
#include "engine/EngineState.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/RecordingEngineHost.h"

#include <gtest/gtest.h>
#include <utility>

using engine::EngineState;
using engine::RunGuard;
using engine::RunKind;
using testing_support::FakeEventPump;
using testing_support::RecordingEngineHost;

namespace {

// Runs shaped like the engine's: each takes the guard (or runs under its caller's hold), marks
// the shared state while it works and pumps events in the middle, where the user can click.
struct Runs {
    EngineState state;
    // A reference into state, so state must stay declared above it.
    RunGuard& guard = state.runGuard; // the one guard, beside the flags it keeps apart
    RecordingEngineHost host;
    QStringList done;
    FakeEventPump pump;
    platform::ScopedService<platform::EventPump> usePump{pump};

    // Without a claim in under this is a request of its own and competes for the guard; with one
    // it is a step of the caller's run. The claim is a local, so the hold ends when the method
    // returns.
    void send(const QString& mailbox, const RunGuard::Claim* under = nullptr) {
        RunGuard::Claim claim = under ? guard.within(*under) : guard.tryClaim(RunKind::Send, host);
        if (!claim) return;
        state.bBusy = true;
        platform::eventPump().pump();
        state.bBusy = false;
        done.append("send " + mailbox);
    }

    void pickup(const QString& mailbox, const RunGuard::Claim* under = nullptr) {
        RunGuard::Claim claim =
            under ? guard.within(*under) : guard.tryClaim(RunKind::Pickup, host);
        if (!claim) return;
        // Must come after the claim check: a refused pickup that cleared StopMail would cancel a
        // stop meant for the running one.
        state.StopMail = false;
        state.bBusy = true;
        platform::eventPump().pump();
        state.bBusy = false;
        send(mailbox, &claim); // the pickup's own outbox send
        done.append("pickup " + mailbox);
    }

    void collectAll(const QStringList& mailboxes) {
        RunGuard::Claim claim = guard.tryClaim(RunKind::CollectAll, host);
        if (!claim) return;
        for (const QString& m : mailboxes)
            pickup(m, &claim);
        done.append("all");
    }
};

} // namespace

TEST(RunGuard, SecondPickupDuringAPickupIsRefusedAndChangesNothing) {
    Runs runs;
    runs.pump.onPump = [&](int pumpNumber) {
        if (pumpNumber > 1) return; // the user clicks once, inside the first pump
        const QStringList doneBefore = runs.done;
        const int statusesBefore = runs.host.statuses.size();
        runs.state.StopMail = true; // a stop asked for earlier must survive the refused request
        runs.pickup("b@x.org");
        EXPECT_EQ(runs.done, doneBefore);
        EXPECT_TRUE(runs.state.StopMail);
        EXPECT_TRUE(runs.state.bBusy);
        // Still 1, so the refused pickup returned before reaching its own pump.
        EXPECT_EQ(runs.pump.pumps, 1);
        EXPECT_EQ(runs.host.statuses.size(), statusesBefore + 1);
        EXPECT_EQ(runs.guard.holder(), RunKind::Pickup);
    };
    runs.pickup("a@x.org");

    EXPECT_EQ(runs.host.statuses, QStringList{"Please wait - mail is being collected"});
    EXPECT_EQ(runs.done, (QStringList{"send a@x.org", "pickup a@x.org"}));
    EXPECT_FALSE(runs.guard.isHeld());

    runs.pump.onPump = nullptr;
    runs.pickup("b@x.org"); // free again once the first run has ended
    EXPECT_EQ(runs.done.last(), "pickup b@x.org");
}

TEST(RunGuard, EveryRequestIsRefusedWhileARunHoldsTheGuard) {
    const RunKind holders[] = {RunKind::CollectAll, RunKind::Pickup, RunKind::Send};
    // Gives 3 x 5 = 15 pairs, including a kind that meets itself: a second Send is refused like
    // the rest.
    const RunKind requests[] = {RunKind::CollectAll, RunKind::Pickup, RunKind::Send,
                                RunKind::ProfileSwitch, RunKind::Deletion};
    for (RunKind holder : holders) {
        RunGuard guard;
        RecordingEngineHost host;
        RunGuard::Claim claim = guard.tryClaim(holder, host);
        ASSERT_TRUE(claim);
        for (RunKind request : requests) {
            SCOPED_TRACE(static_cast<int>(holder) * 10 + static_cast<int>(request));
            host.statuses.clear();
            EXPECT_FALSE(guard.tryClaim(request, host));
            // The text depends on the holder and not on the request: a Pickup asked for during a
            // Send is told that mail is being sent.
            EXPECT_EQ(host.statuses, QStringList{RunGuard::refusalText(holder)});
            EXPECT_EQ(guard.holder(), holder);
        }
    }
    EXPECT_EQ(RunGuard::refusalText(RunKind::Send), "Please wait - mail is being sent");
}

TEST(RunGuard, WhatTheHolderStartsRunsUnderItsGuard) {
    Runs runs;
    runs.collectAll({"a@x.org", "b@x.org"});
    EXPECT_EQ(runs.done, (QStringList{"send a@x.org", "pickup a@x.org", "send b@x.org",
                                      "pickup b@x.org", "all"}));
    // Inner steps go through within, so a pass over two mailboxes causes no refusal.
    EXPECT_TRUE(runs.host.statuses.isEmpty());
    EXPECT_FALSE(runs.guard.isHeld());

    // A Send Now clicked during the pass is refused; the pass itself goes on to its end.
    runs.done.clear();
    bool clicked = false;
    runs.pump.onPump = [&](int) {
        // exchange returns the old value, so the first pump goes on and later ones return. One
        // mailbox pumps twice, in the pickup and in its send, and a second click would add a
        // second refusal.
        if (std::exchange(clicked, true)) return;
        runs.send("a@x.org");
        // The click lands inside the nested pickup, yet the holder is still the outermost run;
        // inner holds do not change the kind.
        EXPECT_EQ(runs.guard.holder(), RunKind::CollectAll);
    };
    runs.collectAll({"a@x.org"});
    EXPECT_EQ(runs.done, (QStringList{"send a@x.org", "pickup a@x.org", "all"}));
    EXPECT_EQ(runs.host.statuses, QStringList{"Please wait - mail is being collected"});
}

TEST(RunGuard, InnerHoldsDoNotFreeTheGuardEarly) {
    RunGuard guard;
    RecordingEngineHost host;
    RunGuard::Claim outer = guard.tryClaim(RunKind::Pickup, host);
    {
        RunGuard::Claim inner = guard.within(outer);
        ASSERT_TRUE(inner);
        // The move empties inner, so the block ends with one live inner hold to give back, and
        // outer must still keep the guard afterwards.
        RunGuard::Claim moved = std::move(inner);
        EXPECT_FALSE(inner);
        EXPECT_TRUE(moved);
    }
    EXPECT_TRUE(guard.isHeld());
    EXPECT_EQ(guard.holder(), RunKind::Pickup);
    outer.release();
    outer.release(); // a second release does nothing
    EXPECT_FALSE(guard.isHeld());
    EXPECT_EQ(guard.holder(), std::nullopt);
}

TEST(RunGuard, WithinNeedsALiveHoldOfThisGuard) {
    RunGuard guard, other;
    RecordingEngineHost host;
    EXPECT_FALSE(guard.within(RunGuard::Claim()));
    // A live claim, but on the other guard; it must neither open this one nor leave it held.
    RunGuard::Claim foreign = other.tryClaim(RunKind::Send, host);
    EXPECT_FALSE(guard.within(foreign));
    EXPECT_FALSE(guard.isHeld());
    // A released hold cannot start steps under the guard any more.
    RunGuard::Claim claim = guard.tryClaim(RunKind::Pickup, host);
    // After the move the guard is still held through kept, yet claim is refused: what counts is
    // the claim passed in, not whether the guard is busy.
    RunGuard::Claim kept = std::move(claim);
    EXPECT_FALSE(guard.within(claim));
    kept.release();
    EXPECT_FALSE(guard.within(kept));
    EXPECT_FALSE(guard.isHeld());
}
