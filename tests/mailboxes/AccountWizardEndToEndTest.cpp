// A mailbox made through the account wizard is reached on a real dovecot by the steps a pickup
// takes: its session opens with the wizard's settings, logs on and lists the messages waiting.
#include "core/ProfileFiles.h"
#include "engine/EngineState.h"
#include "engine/PickupRun.h"
#include "engine/Pop3SessionSetup.h"
#include "mailboxes/frmAccountWizard.h"
#include "tests/mailboxes/MailboxDialogFixture.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingEngineHost.h"

using mailboxes::frmAccountWizard;
using testing_support::DovecotServer;

namespace {

class AccountWizardEndToEnd : public testing_support::MailboxDialogFixture {};

} // namespace

TEST_F(AccountWizardEndToEnd, AWizardMadeMailboxReachesItsMessages) {
    DovecotServer& dovecot = DovecotServer::shared();
    ASSERT_TRUE(dovecot.start()) << dovecot.error().toStdString();
    dovecot.setUser("wiz", "se,cret");
    dovecot.deliver("wiz", "From: a@x.org\nSubject: one\n\nfirst\n");
    dovecot.deliver("wiz", "From: b@x.org\nSubject: two\n\nsecond\n");

    frmAccountWizard wizard(host);
    wizard.show();
    wizard.txtEmail.setText("wiz@x.org");
    wizard.Command1_Click();
    wizard.txtPop3.setText("127.0.0.1");
    wizard.txtSMTP.setText("127.0.0.1");
    wizard.Command1_Click();
    wizard.txtLogin.setText("wiz");
    wizard.txtPassword.setText("se,cret");
    wizard.cAPOP.setValue(platform::controls::CheckBox::Checked);
    for (int i = 0; i < 4; ++i)
        wizard.Command1_Click();
    ASSERT_FALSE(wizard.isVisible());
    ASSERT_TRUE(host.mailboxes.contains("wiz@x.org"));

    // The wizard writes the standard ports: the pickup meets this server on its own port.
    const QString comms = profileFile("wiz@x.org/comms.mhd");
    QByteArray record = testing_support::readBytes(comms);
    record.replace(",110,", "," + QByteArray::number(dovecot.port()) + ",");
    program.write("profiles/Default/wiz@x.org/comms.mhd", record);

    testing_support::RecordingEngineHost engineHost;
    engineHost.profileDir = core::ProfileFolder("Default");
    engine::EngineState state;
    engine::PickupRun run;
    run.sMailbox = "wiz@x.org";
    state.POP3 = engine::OpenPop3Session(run, engineHost, state);
    ASSERT_NE(state.POP3, nullptr);
    ASSERT_TRUE(engine::ConnectPop3(run, engineHost, state)) << run.sErrorText.toStdString();
    ASSERT_TRUE(engine::DownloadPop3Headers(run, engineHost, state))
        << run.sErrorText.toStdString();
    EXPECT_EQ(state.POP3->Messages.Count(), 2);
    EXPECT_TRUE(run.bDeleteDefault); // "Delete Downloaded Mail" was left ticked
    state.POP3->Disconnect();
    EXPECT_TRUE(dovecot.log().contains("method=APOP"));
}
