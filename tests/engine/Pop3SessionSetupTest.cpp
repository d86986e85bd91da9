/*
 * Checks how a mailbox's stored comms.mhd record is turned into a POP3 session, and how that
 * session then connects and reads the mail headers. Apart from the online test at the end, the
 * tests build a Pickup, write a record and call open(); some go on to ConnectPop3 and then
 * DownloadPop3Headers, in that order. The steps share the run, the host and the EngineState whose
 * POP3 member holds the session. The fakes note what reached the server and what the user would
 * have seen, so the tests compare those lists as well as the return values.
 */
#include "engine/Pop3SessionSetup.h"
#include "core/CommsRecord.h"
#include "engine/EngineState.h"
#include "engine/PickupRun.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakeOnline.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using platform::pop3::Pop3Session;
using platform::pop3::Pop3SessionFactory;
using testing_support::FakeDialogs;
using testing_support::FakeEventPump;
using testing_support::FakeOnline;
using testing_support::FakePop3Factory;
using testing_support::FakePop3Server;
using testing_support::RecordingEngineHost;
using testing_support::TempFolder;

namespace {

// Serves both as the folder name inside the profile and as the account name in the expected status
// texts.
const QString kMailbox = "ann@x.org";

// A profile with one mailbox, the fake server, scripted dialogs and a pickup's state.
struct Pickup {
    // The order of the members matters. The factory is built on the server and the scoped services
    // on their fakes, so those fakes come first. Destruction runs backwards, so state, with the
    // session in it, is gone before the server is.
    TempFolder profile;
    FakePop3Server server;
    FakePop3Factory factory{server};
    ScopedService<Pop3SessionFactory> useFactory{factory};
    FakeDialogs dialogs;
    ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeEventPump pump;
    ScopedService<platform::EventPump> usePump{pump};
    RecordingEngineHost host;
    EngineState state;
    PickupRun run;

    // Writes no record, so open() fails unless the test calls writeComms first.
    Pickup() {
        host.profileDir = profile.path();
        run.sMailbox = kMailbox;
    }
    void writeComms(const QByteArray& line) { profile.write(kMailbox + "/comms.mhd", line); }
    // The set-up; true when it gave a session, which it keeps in state.POP3 as the run does.
    bool open() {
        // ConnectPop3 and DownloadPop3Headers are handed the state and not the session, so it has
        // to be stored here before they are called.
        state.POP3 = OpenPop3Session(run, host, state);
        return state.POP3 != nullptr;
    }
};

} // namespace

TEST(Pop3SessionSetup, ServerSettingsComeFromTheMailboxsRecord) {
    // Fields are found by position, counted from 0: server 0, user 1, password 2, leave on server
    // 4, port 5, APOP 7. Splitting comes before unescaping, so "a%2Cnn" stays one field and
    // becomes "a,nn". A port that is missing, empty, 0 or not a number becomes 110. The two
    // switches react to exactly "1": "true" in field 7 leaves the mode at 0, and "yes" in field 4
    // still deletes by default.
    const struct {
        const char* name;
        QByteArray comms;
        QString server, user, password;
        int port, authMode;
        bool deleteDefault;
    } cases[] = {
        {"the wizard's record", "pop.x.org,ann,pw,smtp.x.org,0,110,25,0,1", "pop.x.org", "ann",
         "pw", 110, 0, true},
        {"escaped texts", "pop%2Cx,a%2Cnn,p%2Cw%0D%0A,s,0,110", "pop,x", "a,nn", "p,w\r\n", 110, 0,
         true},
        {"TLS port", "p,u,w,s,0,995", "p", "u", "w", 995, 0, true},
        {"port 0", "p,u,w,s,0,0", "p", "u", "w", 110, 0, true},
        {"empty port", "p,u,w,s,0,", "p", "u", "w", 110, 0, true},
        {"port without digits", "p,u,w,s,0,abc", "p", "u", "w", 110, 0, true},
        {"APOP", "p,u,w,s,0,110,25,1", "p", "u", "w", 110, platform::pop3::AuthModeApop, true},
        {"APOP any other value", "p,u,w,s,0,110,25,true", "p", "u", "w", 110, 0, true},
        {"leave on server", "p,u,w,s,1", "p", "u", "w", 110, 0, false},
        {"leave on server, other value", "p,u,w,s,yes", "p", "u", "w", 110, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pickup p;
        // The line end must not count as part of the last field: in "p,u,w,s,1" the final field
        // has to compare equal to "1".
        p.writeComms(c.comms + "\r\n");
        ASSERT_TRUE(p.open());
        const Pop3Session& s = *p.state.POP3;
        EXPECT_EQ(s.Server, c.server);
        EXPECT_EQ(s.UserName, c.user);
        EXPECT_EQ(s.Password, c.password);
        EXPECT_EQ(s.Port, c.port);
        EXPECT_EQ(s.AuthMode, c.authMode);
        EXPECT_EQ(s.LogFile, p.profile.file("pop3.log"));
        EXPECT_EQ(p.run.bDeleteDefault, c.deleteDefault);
        // These records carry a password, so nothing is asked, and the set-up itself reports no
        // status; the first one comes with the connect.
        EXPECT_TRUE(p.dialogs.shown.isEmpty());
        EXPECT_TRUE(p.host.statuses.isEmpty());
    }
}

TEST(Pop3SessionSetup, NoRecordEndsThePickupSilently) {
    Pickup p;
    EXPECT_FALSE(p.open());
    EXPECT_TRUE(p.host.statuses.isEmpty());
    EXPECT_TRUE(p.dialogs.shown.isEmpty());
    EXPECT_TRUE(p.server.calls.isEmpty());
    EXPECT_EQ(p.server.sessionsAlive, 0);

    Pickup unsafe; // a name that is no single path component reaches no file
    unsafe.run.sMailbox = "../" + kMailbox;
    unsafe.writeComms("p,u,w\r\n");
    EXPECT_FALSE(unsafe.open());
}

TEST(Pop3SessionSetup, AsksForThePasswordWhenNoneIsStored) {
    Pickup p;
    p.writeComms("pop.x.org,a%2Cnn,,s,0,110,25,0,0\r\n");
    p.dialogs.textAnswers = {"typed,pw"};
    ASSERT_TRUE(p.open());
    ASSERT_EQ(p.dialogs.shown.size(), 1);
    EXPECT_EQ(p.dialogs.shown[0].kind, "password"); // what is typed is not shown
    // The prompt quotes the user field as it stands in the record, still escaped, while the
    // session's UserName is unescaped.
    EXPECT_EQ(p.dialogs.shown[0].text,
              "Please enter the password for user a%2Cnn on POP Server pop.x.org");
    EXPECT_EQ(p.dialogs.shown[0].title, "Password required");
    // The answer is taken literally: its comma neither splits it nor needs an escape.
    EXPECT_EQ(p.state.POP3->Password, "typed,pw");
    // The answer is used for this session only.
    EXPECT_EQ(p.profile.read(kMailbox + "/comms.mhd"), "pop.x.org,a%2Cnn,,s,0,110,25,0,0\r\n");

    // A record without a password field asks too.
    Pickup shortRecord;
    // With two fields the password position does not exist, which counts the same as an empty
    // password.
    shortRecord.writeComms("pop.x.org,ann\r\n");
    shortRecord.dialogs.textAnswers = {"pw"};
    ASSERT_TRUE(shortRecord.open());
    EXPECT_EQ(shortRecord.dialogs.shown.size(), 1);
}

TEST(Pop3SessionSetup, NoPasswordGivenEndsThePickup) {
    Pickup p;
    p.writeComms("pop.x.org,ann,,s\r\n");
    EXPECT_FALSE(p.open()); // the input box answers "" (also its Cancel)
    // The abort is told through the status alone; the error text stays empty, so it does not count
    // as a connection error.
    EXPECT_EQ(p.host.statuses, QStringList{"Pickup aborted - no password: "});
    EXPECT_TRUE(p.run.sErrorText.isEmpty());
    EXPECT_TRUE(p.server.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(p.profile.file("pop3.log")));
}

TEST(Pop3SessionSetup, FailedConnectGivesTheStatusAndTheErrorLine) {
    // bWelcome2 decides one thing here: whether the failure is also kept in sWelcomeError. The
    // other expectations are the same in both passes.
    for (bool guide : {false, true}) {
        SCOPED_TRACE(guide);
        Pickup p;
        p.writeComms("pop.x.org,ann,pw\r\n");
        p.server.connectResult = 4;
        // Stands for a stop left over from before. It must be cleared by the time the connect
        // returns, or it would also stop the new pickup.
        p.state.StopMail = true;
        p.state.bWelcome2 = guide;
        ASSERT_TRUE(p.open());
        EXPECT_FALSE(ConnectPop3(p.run, p.host, p.state));
        EXPECT_EQ(p.host.statuses, (QStringList{"Connecting to mailserver for: ann@x.org",
                                                "Connection Error: Bad user name or password"}));
        // The same text as the status plus a line end, so that it forms a complete line.
        EXPECT_EQ(p.run.sErrorText, "Connection Error: Bad user name or password\r\n");
        EXPECT_EQ(p.run.nResult, 4);
        EXPECT_EQ(p.server.calls, (QStringList{"Connect", "Disconnect"}));
        // The failed connect closes the session but leaves the stop control on and bBusy set, so
        // ending the busy state falls to whoever runs these steps.
        EXPECT_EQ(p.host.events, QStringList{"stop on"});
        EXPECT_TRUE(p.state.bBusy);
        EXPECT_FALSE(p.state.StopMail);
        EXPECT_EQ(p.state.sWelcomeError,
                  guide ? "Connection Error on account ann@x.org: Bad user name or password" : "");
    }
}

TEST(Pop3SessionSetup, FailedHeaderDownloadIsLoggedAsAConnectionError) {
    Pickup p;
    p.writeComms("pop.x.org,ann,pw\r\n");
    p.server.headersResult = 8;
    p.state.bWelcome2 = true;
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(ConnectPop3(p.run, p.host, p.state));
    EXPECT_FALSE(DownloadPop3Headers(p.run, p.host, p.state));
    // The status calls this a "Download Error", while the error text and the welcome error below
    // use the "Connection Error" wording of a failed connect.
    EXPECT_EQ(p.host.statuses, (QStringList{"Connecting to mailserver for: ann@x.org",
                                            "Reading Mail Headers for: ann@x.org",
                                            "Download Error: Connection lost"}));
    EXPECT_EQ(p.run.sErrorText, "Connection Error: Connection lost\r\n");
    EXPECT_EQ(p.state.sWelcomeError, "Connection Error on account ann@x.org: Connection lost");
    EXPECT_EQ(p.server.calls, (QStringList{"Connect", "DownloadHeaders", "Disconnect"}));
    // The flag has to be reset on the failure path too, not just after a complete download.
    EXPECT_FALSE(p.state.bHeadersDownloading);
}

TEST(Pop3SessionSetup, StopDuringTheHeaderDownloadHaltsIt) {
    Pickup p;
    p.writeComms("pop.x.org,ann,pw\r\n");
    for (int i = 0; i < 3; ++i)
        p.server.addMessage("Subject: s\r\n\r\nbody\r\n", QString::number(i));
    p.state.bWelcome2 = true;
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(ConnectPop3(p.run, p.host, p.state));
    // Installed after the connect, and idle while the message count is still 0, so the stop falls
    // in the middle of the download and not before it.
    p.pump.onPump = [&](int) {
        if (p.state.nMessageCount > 0) p.state.StopMail = true; // Stop after "1 of 3" shows
    };
    EXPECT_FALSE(DownloadPop3Headers(p.run, p.host, p.state));
    // mid(2) skips the connect and reading lines, which the test above covers. The halt text is
    // expected twice.
    EXPECT_EQ(p.host.statuses.mid(2),
              (QStringList{"Checking message 1 of 3", "Download Halted", "Download Halted"}));
    // A halt by the user is no error: the error text stays empty, and the welcome text is the bare
    // halt message without the account. The server sees Abort in place of Disconnect.
    EXPECT_TRUE(p.run.sErrorText.isEmpty());
    EXPECT_EQ(p.state.sWelcomeError, "Download Halted");
    EXPECT_EQ(p.server.calls, (QStringList{"Connect", "DownloadHeaders", "Abort"}));
}

TEST(Pop3SessionSetup, ConnectAndHeadersReachTheMessageLoop) {
    Pickup p;
    p.writeComms("pop.x.org,ann,pw,s,0,995,25,1\r\n");
    for (int i = 0; i < 2; ++i)
        p.server.addMessage("Subject: s\r\n\r\nbody\r\n", QString::number(i));
    ASSERT_TRUE(p.open());
    ASSERT_TRUE(ConnectPop3(p.run, p.host, p.state));
    ASSERT_TRUE(DownloadPop3Headers(p.run, p.host, p.state));
    EXPECT_EQ(p.host.statuses, (QStringList{"Connecting to mailserver for: ann@x.org",
                                            "Reading Mail Headers for: ann@x.org",
                                            "Checking message 1 of 2", "Checking message 2 of 2"}));
    EXPECT_EQ(p.state.POP3->Messages.Count(), 2);
    EXPECT_EQ(p.state.nMessageCount, 2);
    // The login is what arrived at the server, so this proves that port and APOP mode get past the
    // session's fields into the connect itself.
    EXPECT_EQ(p.server.login.port, 995);
    EXPECT_EQ(p.server.login.authMode, platform::pop3::AuthModeApop);
    EXPECT_TRUE(p.run.sErrorText.isEmpty());
    EXPECT_EQ(p.pump.pumps, 3); // every report of the component lets events through
}

TEST(Pop3SessionSetup, OnlineTestAsksTheOnlineService) {
    FakeOnline online;
    ScopedService<platform::Online> use(online);
    EXPECT_TRUE(IsNetConnectOnline());
    online.online = false;
    EXPECT_FALSE(IsNetConnectOnline());
    // Asking for the state must not start a dial-up connection.
    EXPECT_EQ(online.dials, 0);
}
