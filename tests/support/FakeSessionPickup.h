#pragma once
// Messages stored as a pickup stores them, with no network: the engine's own message loop (ids,
// duplicate test, storing, removal flags) over a fake POP3 session already past its header
// download. Header-only, for the test binaries that link the engine.

#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/PickupRun.h"
#include "engine/StoreReceivedMessage.h"
#include "tests/support/FakePop3Session.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// The message loop over state.POP3: every message's result (duplicates left out), with the
// server removal flags set as the loop sets them.
inline QList<engine::StoreResult> runMessageLoop(engine::PickupRun& run, engine::EngineHost& host,
                                                 engine::EngineState& state) {
    state.nMessageNumber = 0;
    QList<engine::StoreResult> results;
    run.messageIds.beginLoop(run.hInbox, run.sMailbox, run.hOutbox);
    const int n = state.POP3->Messages.Count();
    for (int i = 1; i <= n; ++i) {
        if (engine::StartMessage(run, host, state, i))
            results.append(engine::StoreReceivedMessage(run, host, state, i));
        if (run.bDeleteThis) run.oHeader->DeleteFromServer = true;
    }
    return results;
}

// One pickup of `server`'s messages by `run`: a fake session working in `tempFolder`, the
// message loop, the Disconnect that makes removals final.
inline QList<engine::StoreResult>
pickupFromFakeSession(FakePop3Server& server, engine::PickupRun& run, engine::EngineHost& host,
                      engine::EngineState& state, const QString& tempFolder) {
    state.POP3 = std::make_unique<FakePop3Session>(server);
    state.POP3->TempFolder = tempFolder;
    EXPECT_EQ(state.POP3->Connect(), 0);
    EXPECT_EQ(state.POP3->DownloadHeaders(), 0);
    const QList<engine::StoreResult> results = runMessageLoop(run, host, state);
    state.POP3->Disconnect();
    state.POP3.reset();
    return results;
}

// Stores the message `raw`, received for `mailbox` under the unique id `uid`, in the host's
// profile as a pickup of that mailbox does: its files, its Mail In record and its row through
// host.AddToList. Its message id, or an empty text when it was not stored.
inline QString storeAsPickedUp(engine::EngineHost& host, const QString& mailbox,
                               const QByteArray& raw, const QString& uid,
                               const QString& tempFolder) {
    FakePop3Server server;
    server.addMessage(raw, uid);
    const core::ProfileFiles files = engine::pickupProfileFiles(host);
    engine::PickupRun run;
    run.sMailbox = mailbox;
    run.sSendMailbox = mailbox;
    run.hInbox = files.InboxIndex();
    run.hOutbox = files.OutboxIndex();
    run.nToday = 7000;
    engine::EngineState state;
    const QList<engine::StoreResult> results =
        pickupFromFakeSession(server, run, host, state, tempFolder);
    return results == QList<engine::StoreResult>{engine::StoreResult::Stored} ? run.sMessageId
                                                                              : QString();
}

} // namespace testing_support
