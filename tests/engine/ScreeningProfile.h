#pragma once
// A profile with one mailbox whose pickups load the screening settings and filters first and
// then run the message loop as the pickup runs it, on a session already past its header
// download (state.POP3). Shared by the fake-session tests and the ones against dovecot.

#include "core/ProfileFiles.h"
#include "engine/EngineState.h"
#include "engine/PickupFilters.h"
#include "engine/PickupRun.h"
#include "engine/StoreReceivedMessage.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "tests/support/FakeSessionPickup.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

struct ScreeningProfile {
    TempFolder profile;
    RecordingEngineHost host;
    engine::EngineState state;
    QString mailbox = QStringLiteral("ann@x.org");
    bool leaveOnServer = true;

    ScreeningProfile() {
        host.profileDir = profile.path();
        host.mailboxes = QStringList{mailbox};
        host.setOption(QStringLiteral("PAttachments"), 0, QStringLiteral("1"));
    }

    core::ProfileFiles files() const { return {profile.path(), core::ProfileName()}; }
    QString folder() const { return store::MailboxFolder(profile.path(), mailbox); }
    QString inbox() const { return files().InboxIndex(); }
    QString outbox() const { return files().OutboxIndex(); }
    QStringList inboxLines() const { return platform::readLines(inbox()); }
    QStringList outboxLines() const { return platform::readLines(outbox()); }

    // Writes a profile file of CR LF lines.
    void write(const QString& path, const QStringList& lines) const {
        platform::writeLines(path, lines);
    }
    // "All except these:" with the blocked `types` for this mailbox, screened before the filters.
    void blockTypes(const QStringList& types, bool afterFilters = false) const {
        write(files().ScreeningOptions(),
              {"Ptypes,0,False", "Ptypes,1,True", "Ptypes,2,False",
               afterFilters ? "PscreenFirst,0,False" : "PscreenFirst,0,True",
               afterFilters ? "PscreenFirst,1,True" : "PscreenFirst,1,False"});
        write(files().ScreenedMailboxList(), {mailbox});
        write(files().BlockedTypeList(), types);
    }
    void quarantineActions(const QStringList& lines) const {
        write(files().QuarantineActions(), lines);
    }
    // A filter of this mailbox with its rule lines and options.
    void addFilter(const QString& name, const QStringList& rules, const QString& options = {}) {
        host.filters.push_back({true, name, options, mailbox, mailbox});
        write(files().RuleFile(name), rules);
    }

    // A pickup's run as CollectMailbox makes it, its settings and filters loaded.
    engine::PickupRun newRun() {
        engine::PickupRun run;
        run.sMailbox = mailbox;
        run.sSendMailbox = mailbox;
        run.hInbox = inbox();
        run.hOutbox = outbox();
        run.nToday = 7000;
        run.bDeleteDefault = !leaveOnServer;
        engine::LoadPickupFilters(run, host);
        return run;
    }

    // The message loop over state.POP3, the rows it adds recorded afresh.
    QList<engine::StoreResult> messageLoop(engine::PickupRun& run) {
        host.addedRows.clear();
        return runMessageLoop(run, host, state);
    }

    // One pickup of `server`'s messages: a new run (changed by `tweak` before the session
    // opens), the message loop on a fake session, the Disconnect that makes removals final.
    QList<engine::StoreResult> pickup(FakePop3Server& server,
                                      const std::function<void(engine::PickupRun&)>& tweak = {}) {
        engine::PickupRun run = newRun();
        if (tweak) tweak(run);
        host.addedRows.clear();
        return pickupFromFakeSession(server, run, host, state, profile.file("temp"));
    }
};

} // namespace testing_support
