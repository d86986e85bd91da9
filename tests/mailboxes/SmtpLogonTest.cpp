/*
 * Checks the outgoing server's logon dialog, which either reuses the incoming logon or takes a
 * name and password of its own. The choice is kept as text in sRememberPassword of the server
 * settings dialog: usePoP[0] gives "True" and usePoP[1] gives "False". Some tests call Initalise
 * and the handlers directly, and the last one goes through cSettings_Click and follows the values
 * into the saved record.
 */
#include "mailboxes/frmComms.h"
#include "mailboxes/frmCommsSMTP.h"
#include "tests/mailboxes/MailboxDialogFixture.h"

using mailboxes::frmComms;
using mailboxes::frmCommsSMTP;

namespace {

class SmtpLogon : public testing_support::MailboxDialogFixture {
protected:
    SmtpLogon() { comms.Initalise("Default", "ann@x.org"); }

    frmComms comms{host};
};

} // namespace

TEST_F(SmtpLogon, TheSameLogonUnlessTheRecordSaysFalse) {
    // Anything but "False" counts as the same logon, and OK stores it as "True", so an empty or
    // unknown text does not survive.
    for (const QString& stored : {QString(), QString("True"), QString("other")}) {
        frmCommsSMTP logon(comms);
        logon.Initalise(stored, "l", "p");
        EXPECT_TRUE(logon.usePoP[0].value());
        EXPECT_FALSE(logon.sLogin.enabled());
        EXPECT_FALSE(logon.sPassword.enabled());
        EXPECT_FALSE(logon.Label2.enabled());
        logon.Command3_Click();
        EXPECT_EQ(comms.sRememberPassword, "True");
        EXPECT_EQ(comms.sLogin, "l");
        EXPECT_EQ(comms.sPassword, "p");
    }
    frmCommsSMTP logon(comms);
    logon.Initalise("False", "l", "p");
    EXPECT_TRUE(logon.usePoP[1].value());
    EXPECT_TRUE(logon.sLogin.enabled());
    EXPECT_TRUE(logon.sPassword.enabled());
    logon.Command3_Click();
    EXPECT_EQ(comms.sRememberPassword, "False");
}

TEST_F(SmtpLogon, TheOptionsSwitchTheBoxesAndKeepTheirText) {
    frmCommsSMTP logon(comms);
    EXPECT_EQ(logon.windowTitle(), "  Outgoing Mail Server");
    logon.Initalise("", "l", "p");
    logon.usePoP[1].setValue(true);
    EXPECT_TRUE(logon.sLogin.enabled());
    EXPECT_TRUE(logon.sPass.enabled());
    EXPECT_TRUE(logon.sPassword.enabled());
    logon.usePoP[0].setValue(true);
    EXPECT_FALSE(logon.sLogin.enabled());
    EXPECT_FALSE(logon.sPass.enabled());
    EXPECT_EQ(logon.sLogin.text(), "l");

    // Passwords not remembered: the user box opens, the password box stays shut.
    comms.cRememberPassword = "0";
    // The dialog was built before cRememberPassword changed, so the value has to be looked up when
    // the option is switched.
    logon.usePoP[1].setValue(true);
    EXPECT_TRUE(logon.sLogin.enabled());
    EXPECT_FALSE(logon.sPassword.enabled());
}

TEST_F(SmtpLogon, CancelLeavesTheServerDialogsValues) {
    comms.show();
    comms.Auth.setValue(1);
    whenModalOpens([](QWidget* window) {
        auto* logon = qobject_cast<frmCommsSMTP*>(window);
        ASSERT_NE(logon, nullptr);
        logon->usePoP[1].setValue(true);
        logon->sLogin.setText("changed");
        logon->Command2_Click();
    });
    comms.cSettings_Click();
    // Both are still empty, as they were for a mailbox without a record, although the cancelled
    // dialog had "changed" typed in.
    EXPECT_EQ(comms.sRememberPassword, "");
    EXPECT_EQ(comms.sLogin, "");

    whenModalOpens([](QWidget* window) {
        auto* logon = qobject_cast<frmCommsSMTP*>(window);
        ASSERT_NE(logon, nullptr);
        logon->usePoP[1].setValue(true);
        logon->sLogin.setText("mine");
        logon->sPassword.setText("pw");
        logon->Command3_Click();
    });
    comms.cSettings_Click();
    comms.Command3_Click();
    EXPECT_EQ(readProfileFile("ann@x.org/comms.mhd"), ",,,,0,110,25,0,1,1,False,mine,pw\r\n");
}
