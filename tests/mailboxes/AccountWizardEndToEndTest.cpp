// A mailbox made through the account wizard is picked up from a real dovecot by a collect-all
// pass with the wizard's settings and APOP logon, its messages stored in Mail In.
#include "core/ProfileFiles.h"
#include "engine/CollectAll.h"
#include "engine/EngineState.h"
#include "mailboxes/frmAccountWizard.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/mailboxes/MailboxDialogFixture.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingEngineHost.h"

using mailboxes::frmAccountWizard;
using testing_support::DovecotServer;

namespace {

class AccountWizardEndToEnd : public testing_support::MailboxDialogFixture {};

} // namespace

TEST_F(AccountWizardEndToEnd, AWizardMadeMailboxIsCollectedIntoMailIn) {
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

    // Send / Receive over the wizard's new row: both messages reach Mail In.
    testing_support::RecordingEngineHost engineHost;
    engineHost.profileDir = core::ProfileFolder("Default");
    engineHost.mailboxes = host.mailboxes;
    engineHost.setOption("PDelete", 2, "True"); // incoming mail kept for ever
    engine::EngineState state;
    const auto ticked = [&] { return host.mailboxes.filter(QStringLiteral("wiz@")); };
    ASSERT_TRUE(engine::CollectAllMailboxes(engineHost, state, ticked));
    QStringList subjects;
    for (const QString& line :
         platform::readLines(store::InboxIndex(engineHost.profileDir, "Default")))
        if (const auto row = store::MessageRecord::parse(line)) subjects.append(row->Subject);
    EXPECT_EQ(subjects, QStringList({"one", "two"}));
    EXPECT_EQ(dovecot.messageCount("wiz"), 0); // "Delete Downloaded Mail" was left ticked
    EXPECT_TRUE(dovecot.log().contains("method=APOP"));
}
