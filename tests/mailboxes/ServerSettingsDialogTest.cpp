/*
 * Checks the server settings dialog against the comms.mhd record in the mailbox's folder. A
 * typical test writes a record or leaves it out, opens the dialog, edits controls, presses OK and
 * compares the bytes on disk. The ports and logon dialogs opened from it change only values held
 * in frmComms; its own OK, Command3_Click, is what reaches the file. The remaining tests cover
 * failed saves, a change of mailbox, a mailbox deleted meanwhile, the guide's timer and help.
 */
#include "mailboxes/frmComms.h"
#include "mailboxes/frmCommsSMTP.h"
#include "mailboxes/frmPorts.h"
#include "tests/mailboxes/MailboxDialogFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using mailboxes::frmComms;
using mailboxes::frmCommsSMTP;
using mailboxes::frmPorts;
using platform::controls::CheckBox;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;

namespace {

class ServerSettingsDialog : public testing_support::MailboxDialogFixture {
protected:
    // The dialog opened for `mailbox` as the "Server" button opens it.
    frmComms& open(const QString& mailbox = "ann@x.org") {
        // One dialog object serves every opening in a test, so a second call also shows whether
        // values of the earlier opening linger.
        comms.Initalise("Default", mailbox);
        comms.show();
        return comms;
    }
    QByteArray record(const QString& mailbox = "ann@x.org") const {
        return readProfileFile(mailbox + "/comms.mhd");
    }

    frmComms comms{host};
};

} // namespace

TEST_F(ServerSettingsDialog, OkWithNoRecordWritesTheDefaultsAndMakesTheFolder) {
    open();
    EXPECT_EQ(comms.windowTitle(), " Server Setup for ann@x.org");
    EXPECT_TRUE(QFileInfo(profileFile("ann@x.org")).isDir());
    EXPECT_TRUE(comms.cSettings.enabled());
    EXPECT_TRUE(comms.Password.enabled());
    comms.Command3_Click();
    // The thirteen fields are, in order: POPServer, Username, Password, SMTPServer, Delete,
    // PopPort, SMTPPort, cAPOP, cRememberPassword, Auth, sRememberPassword, sLogin and sPassword.
    EXPECT_EQ(record(), ",,,,0,110,25,0,1,0,,,\r\n");
    EXPECT_FALSE(comms.isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ServerSettingsDialog, TheWizardsNineFieldsOpenAndOkWritesThirteen) {
    // The record stops before Auth, the tenth field, which therefore reads as unchecked. "%2C" is
    // an escaped comma, so the password is "p,w" and not two fields.
    writeProfileFile("ann@x.org/comms.mhd", "pop.x.org,ann,p%2Cw,smtp.x.org,1,995,25,1,1\r\n");
    open();
    EXPECT_EQ(comms.POPServer.text(), "pop.x.org");
    EXPECT_EQ(comms.Username.text(), "ann");
    EXPECT_EQ(comms.Password.text(), "p,w");
    EXPECT_EQ(comms.SMTPServer.text(), "smtp.x.org");
    EXPECT_EQ(comms.Delete.value(), CheckBox::Checked);
    EXPECT_EQ(comms.PopPort, "995");
    EXPECT_EQ(comms.cAPOP, "1");
    EXPECT_EQ(comms.Auth.value(), CheckBox::Unchecked);
    EXPECT_FALSE(comms.cSettings.enabled());

    bool samLogon = false;
    whenModalOpens([&](QWidget* window) {
        auto* logon = qobject_cast<frmCommsSMTP*>(window);
        ASSERT_NE(logon, nullptr);
        samLogon = logon->usePoP[0].value() && !logon->sLogin.enabled();
        logon->Command2_Click();
    });
    // The handler is called directly because the button is disabled while Auth is unchecked. The
    // missing eleventh field selects the same logon, and since the dialog is cancelled, OK below
    // still writes that field empty.
    comms.cSettings_Click();
    EXPECT_TRUE(samLogon);

    comms.Command3_Click();
    EXPECT_EQ(record(), "pop.x.org,ann,p%2Cw,smtp.x.org,1,995,25,1,1,0,,,\r\n");
}

TEST_F(ServerSettingsDialog, APasswordWithACommaComesBackAndExtraFieldsGo) {
    writeProfileFile("ann@x.org/comms.mhd", "p,u,w,s,0,110,25,0,1,1,False,l,q,extra,more\r\n");
    open();
    EXPECT_EQ(comms.Auth.value(), CheckBox::Checked);
    EXPECT_TRUE(comms.cSettings.enabled());
    comms.Password.setText("se,cret");
    comms.Command3_Click();
    EXPECT_EQ(record(), "p,u,se%2Ccret,s,0,110,25,0,1,1,False,l,q\r\n");
    open();
    EXPECT_EQ(comms.Password.text(), "se,cret");
}

TEST_F(ServerSettingsDialog, PortsThatAreNoPortReadAsTheDefaults) {
    for (const QByteArray& port : {QByteArray("0"), QByteArray(""), QByteArray("abc")}) {
        SCOPED_TRACE(port.constData());
        // Both ports get the same unusable text, yet each must fall back to its own default.
        writeProfileFile("ann@x.org/comms.mhd", "p,u,w,s,0," + port + "," + port + "\r\n");
        open();
        EXPECT_EQ(comms.PopPort, "110");
        EXPECT_EQ(comms.SMTPPort, "25");
    }
}

TEST_F(ServerSettingsDialog, PasswordsNotRememberedGreyTheBoxAndAreWrittenEmpty) {
    writeProfileFile("ann@x.org/comms.mhd", "p,u,w,s,0,110,25,0,1,1,False,l,q\r\n");
    open();
    whenModalOpens([](QWidget* window) {
        auto* ports = qobject_cast<frmPorts*>(window);
        ASSERT_NE(ports, nullptr);
        ports->cRememberPassword.setValue(CheckBox::Unchecked);
        ports->Command3_Click();
    });
    comms.Command4_Click();
    EXPECT_EQ(comms.cRememberPassword, "0");
    EXPECT_FALSE(comms.Password.enabled());
    EXPECT_EQ(comms.Password.text(), "w"); // kept until OK

    comms.Command3_Click();
    // Both passwords are gone, the third field and the thirteenth, while the logon name "l" stays;
    // the ninth field now holds "0".
    EXPECT_EQ(record(), "p,u,,s,0,110,25,0,0,1,False,l,\r\n");

    // A stored "0" counts as not remembered from the start.
    open();
    EXPECT_FALSE(comms.Password.enabled());
}

TEST_F(ServerSettingsDialog, AFailedSaveNamesTheFileAndKeepsTheDialogOpen) {
    writeProfileFile("ann@x.org/comms.mhd", "old\r\n");
    open();
    comms.POPServer.setText("new");
    // Put in place only after open(), so that reading the record is untouched and the failure
    // strikes the save alone.
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> useFs(fs);
    // Failing the rename shows that the new bytes do not go straight over the old record: "old"
    // must still be readable afterwards.
    fs.failOn(FsOp::Rename, "comms.mhd");
    comms.Command3_Click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(profileFile("ann@x.org/comms.mhd")));
    EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbCritical);
    EXPECT_TRUE(comms.isVisible());
    EXPECT_EQ(record(), "old\r\n");

    // The dialog kept its edits through the failure, so pressing OK again is enough to save "new".
    fs.clearFailures();
    comms.Command3_Click();
    EXPECT_FALSE(comms.isVisible());
    EXPECT_TRUE(record().startsWith("new,"));
}

TEST_F(ServerSettingsDialog, AFolderThatCannotBeMadeIsReported) {
    // Put in place before open(), since opening is what normally makes the mailbox's folder.
    // Opening and OK together must give just one message.
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> useFs(fs);
    fs.failOn(FsOp::MakeFolder);
    open();
    comms.Command3_Click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(profileFile("ann@x.org")));
    EXPECT_TRUE(comms.isVisible());
}

TEST_F(ServerSettingsDialog, OpeningForAnotherMailboxDropsTheEditsOfTheFirst) {
    writeProfileFile("ann@x.org/comms.mhd", "a-server\r\n");
    writeProfileFile("bob@x.org/comms.mhd", "b-server\r\n");
    open("ann@x.org");
    comms.POPServer.setText("edited");
    open("bob@x.org");
    EXPECT_EQ(comms.windowTitle(), " Server Setup for bob@x.org");
    EXPECT_EQ(comms.POPServer.text(), "b-server");
    comms.Command3_Click();
    // Still byte for byte what the test wrote, without even the padding to thirteen fields, so
    // nothing was saved for the first mailbox.
    EXPECT_EQ(record("ann@x.org"), "a-server\r\n");
    EXPECT_TRUE(record("bob@x.org").startsWith("b-server,"));
}

TEST_F(ServerSettingsDialog, OkForADeletedMailboxWritesNothing) {
    open("ann@x.org");
    comms.Password.setText("secret");
    // The mailbox is deleted with its folder while the dialog is open.
    QDir(profileFile("ann@x.org")).removeRecursively();
    // The name leaves the host's list as well as the disk. A save that simply made the folder
    // again would bring part of the deleted mailbox back.
    host.mailboxes.removeAll("ann@x.org");
    comms.Command3_Click();
    EXPECT_FALSE(QFileInfo::exists(profileFile("ann@x.org")));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("ann@x.org"));
}

TEST_F(ServerSettingsDialog, EveryCloseStartsTheGuidesTimerWhileItRuns) {
    open();
    comms.Command2_Click();
    EXPECT_EQ(host.welcomeTimerStarts, 0);
    host.welcome = true;
    open();
    comms.Command3_Click();
    open();
    comms.close();
    open();
    open(); // a second opening closes the first
    // The three are OK, the close box and the reopening; the dialog opened last is still open, and
    // the first Command2_Click came before welcome was set.
    EXPECT_EQ(host.welcomeTimerStarts, 3);
}

TEST_F(ServerSettingsDialog, HelpAndF1OpenTheServerPage) {
    program.write("help/server_setup.htm", "<html></html>");
    open();
    comms.Command1_Click();
    // The key goes to a text box, so F1 has to work while a control inside the dialog has the
    // focus.
    QTest::keyClick(comms.SMTPServer.widget(), Qt::Key_F1);
    EXPECT_EQ(help.opened, QStringList(2, program.file("help/server_setup.htm")));
}
