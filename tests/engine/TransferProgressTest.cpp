/*
 * Feeds progress events to the POP3 and SMTP handlers and checks the status line, the progress bar
 * and the engine state they leave behind. A fake event pump counts how often the handlers let the
 * window process its events, and can act as the user pressing Stop during that time. Each case
 * builds its own Events, so nothing carries over.
 */
#include "engine/TransferProgress.h"
#include "engine/EngineState.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/RecordingEngineHost.h"

#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using testing_support::FakeEventPump;
using testing_support::FakePop3Server;
using testing_support::FakePop3Session;
using testing_support::RecordingEngineHost;

namespace {

struct Events {
    FakeEventPump pump;
    // Declared after the pump it is built from, so the pump is still alive when this is destroyed.
    ScopedService<platform::EventPump> usePump{pump};
    RecordingEngineHost host;
    EngineState state;

    void pop3(int p1, int p2, int kind) { POP3_StatusMessage(host, state, "text", p1, p2, kind); }
};

} // namespace

TEST(TransferProgress, MessageCountReportsMoveStatusAndBar) {
    // The bar runs to 1000: 2 of 4 gives 500, and 1 of 3 gives 333 with the fraction dropped. A
    // total of 0 or a count above the total leaves the bar alone, but the status is shown in each
    // case.
    const struct {
        const char* name;
        int p1, p2;
        bool visible;
        QList<int> bar;
    } cases[] = {
        {"2 of 4, window shown", 2, 4, true, {500}},
        {"1 of 3, window shown", 1, 3, true, {333}},
        {"4 of 4", 4, 4, true, {1000}},
        {"window not shown", 2, 4, false, {}},
        {"3 of 0: no bar", 3, 0, true, {}},
        {"count above the total: bar left alone", 5, 4, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events e;
        e.host.windowVisible = c.visible;
        e.pop3(c.p1, c.p2, 4);
        EXPECT_EQ(e.host.statuses,
                  QStringList{QString("Checking message %1 of %2").arg(c.p1).arg(c.p2)});
        EXPECT_EQ(e.host.barValues, c.bar);
        EXPECT_EQ(e.state.nMessageCount, c.p2);
        EXPECT_EQ(e.pump.pumps, 1);
    }
}

TEST(TransferProgress, ByteReportsShowTheMessageBeingDownloaded) {
    // The message number and count in the text come from the state, the event brings only bytes.
    // More bytes than listed are shown as the listed size, so 400 of 300 reads 300 of 300.
    const struct {
        const char* name;
        int p1, p2;
        bool headers;
        QString status; // empty: no status
    } cases[] = {
        {"part of it", 100, 300, false, "Downloading message 2 of 5 (100 of 300 bytes downloaded)"},
        {"complete", 300, 300, false, ""},
        {"nothing yet", 0, 300, false, ""},
        {"more than listed", 400, 300, false,
         "Downloading message 2 of 5 (300 of 300 bytes downloaded)"},
        {"during the header download", 100, 300, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events e;
        e.state.nMessageNumber = 2;
        e.state.nMessageCount = 5;
        e.state.bHeadersDownloading = c.headers;
        e.pop3(c.p1, c.p2, 16);
        EXPECT_EQ(e.host.statuses, c.status.isEmpty() ? QStringList() : QStringList{c.status});
        // The 300 of a byte report must not be taken for the number of messages.
        EXPECT_EQ(e.state.nMessageCount, 5);
        EXPECT_EQ(e.pump.pumps, 1);
    }
    Events other;
    other.pop3(1, 2, 8); // any other kind: nothing but the pump
    EXPECT_TRUE(other.host.statuses.isEmpty());
    EXPECT_EQ(other.pump.pumps, 1);
}

TEST(TransferProgress, StopRequestAbortsTheRunningCall) {
    FakePop3Server server;
    // A stop can also come when no session is open; then there is nothing to abort, but the status
    // must still be shown.
    for (bool withSession : {true, false}) {
        SCOPED_TRACE(withSession);
        Events e;
        server.calls.clear();
        if (withSession) e.state.POP3 = std::make_unique<FakePop3Session>(server);
        // With the window shown, an empty bar list can only come from the stop.
        e.host.windowVisible = true;
        // The user presses Stop while the event lets the window breathe.
        e.pump.onPump = [&](int) { e.state.StopMail = true; };
        e.pop3(2, 4, 4);
        EXPECT_EQ(e.host.statuses, QStringList{"Download Halted"});
        EXPECT_TRUE(e.host.barValues.isEmpty());
        // The stop is looked at after the pump and before the report is used, so the 4 from the
        // event never reaches the state.
        EXPECT_EQ(e.state.nMessageCount, 0);
        EXPECT_EQ(server.calls, withSession ? QStringList{"Abort"} : QStringList());
    }
}

TEST(TransferProgress, SmtpProgressShowsTheSubjectUntilTheCountsMatter) {
    Events e;
    e.state.sSendStatus = "Sending message 1 of 2: 'Hello'";
    e.state.sSendStatusShort = "Sending message 1 of 2";
    // Below 1000 bytes the long status with the subject is shown. From 1000 on, the short one is
    // used, followed by the byte counts.
    SMTP_Progress(e.host, e.state, 999, 5000);
    SMTP_Progress(e.host, e.state, 1000, 5000);
    EXPECT_EQ(e.host.statuses, (QStringList{"Sending message 1 of 2: 'Hello'",
                                            "Sending message 1 of 2 (1000 bytes of 5000 sent)"}));
    EXPECT_EQ(e.pump.pumps, 4); // before and after each status
}
