// A mailbox set up only through the server settings dialogs is picked up from a real dovecot
// that listens on a port of its own and takes APOP logons, by the steps a pickup takes.
#include "core/ProfileFiles.h"
#include "engine/EngineState.h"
#include "engine/PickupRun.h"
#include "engine/Pop3SessionSetup.h"
#include "mailboxes/frmComms.h"
#include "mailboxes/frmPorts.h"
#include "tests/mailboxes/MailboxDialogFixture.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingEngineHost.h"

using mailboxes::frmComms;
using mailboxes::frmPorts;
using platform::controls::CheckBox;
using testing_support::DovecotServer;

namespace {

// Adds nothing to the shared fixture; what matters is that the dialogs write into the same
// temporary profile folder that the engine is later told to read.
class ServerSettingsDialogEndToEnd : public testing_support::MailboxDialogFixture {};

} // namespace

TEST_F(ServerSettingsDialogEndToEnd, ADovecotOnItsOwnPortWithApopIsPickedUp) {
    DovecotServer& dovecot = DovecotServer::shared();
    ASSERT_TRUE(dovecot.start()) << dovecot.error().toStdString();
    // The dialogs start from port 110, so a server listening there would be found even if the
    // typed port were lost.
    ASSERT_NE(dovecot.port(), 110);
    // The comma also separates the record's fields, so this password survives only if it is
    // escaped on saving and restored on reading.
    dovecot.setUser("ann", "pa,ss");
    dovecot.deliver("ann", "From: a@x.org\nSubject: one\n\nfirst\n");
    dovecot.deliver("ann", "From: b@x.org\nSubject: two\n\nsecond\n");

    frmComms comms(host);
    comms.Initalise("Default", "ann@x.org");
    comms.show();
    comms.POPServer.setText("127.0.0.1");
    comms.Username.setText("ann");
    comms.Password.setText("pa,ss");
    comms.Delete.setValue(CheckBox::Checked);
    const QString port = QString::number(dovecot.port());
    // Queued before Command4_Click, which blocks while the ports dialog is open. Its OK only hands
    // the values to comms; the later comms.Command3_Click writes them to disk.
    whenModalOpens([port](QWidget* window) {
        auto* ports = qobject_cast<frmPorts*>(window);
        ASSERT_NE(ports, nullptr);
        ports->Pop.setText(port);
        ports->cAPOP.setValue(CheckBox::Checked);
        ports->Command3_Click();
    });
    comms.Command4_Click();
    comms.Command3_Click();
    // A failed save keeps the dialog open, so the test stops here rather than let the engine read
    // a missing record.
    ASSERT_FALSE(comms.isVisible());

    testing_support::RecordingEngineHost engineHost;
    engineHost.profileDir = core::ProfileFolder("Default");
    engine::EngineState state;
    engine::PickupRun run;
    run.sMailbox = "ann@x.org";
    state.POP3 = engine::OpenPop3Session(run, engineHost, state);
    ASSERT_NE(state.POP3, nullptr);
    ASSERT_TRUE(engine::ConnectPop3(run, engineHost, state)) << run.sErrorText.toStdString();
    ASSERT_TRUE(engine::DownloadPop3Headers(run, engineHost, state))
        << run.sErrorText.toStdString();
    EXPECT_EQ(state.POP3->Messages.Count(), 2);
    EXPECT_FALSE(run.bDeleteDefault); // "Leave a copy of messages on Server"
    state.POP3->Disconnect();
    // The two messages could also arrive after another kind of logon, so the server's own log
    // decides whether APOP was used.
    EXPECT_TRUE(dovecot.log().contains("method=APOP")) << dovecot.log().toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
