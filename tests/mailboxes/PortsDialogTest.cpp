/*
 * Checks the ports dialog together with the server settings dialog whose values it edits. The
 * fixture loads a frmComms first and each frmPorts is built on it, so results are read from the
 * fields of comms: OK writes the ports and both check boxes there, while Cancel and the close box
 * leave them alone. One table of typed and expected texts drives both ways in which a port is
 * normalised, leaving its box and accepting the dialog.
 */
#include "mailboxes/frmComms.h"
#include "mailboxes/frmPorts.h"
#include "tests/mailboxes/MailboxDialogFixture.h"

#include <QFocusEvent>
#include <QTest>

using mailboxes::frmComms;
using mailboxes::frmPorts;
using platform::controls::CheckBox;
using platform::controls::TextBox;

namespace {

class PortsDialog : public testing_support::MailboxDialogFixture {
protected:
    // No record exists for this mailbox, so comms starts from the defaults that the tests rely on:
    // ports "110" and "25", cAPOP "0" and cRememberPassword "1".
    PortsDialog() { comms.Initalise("Default", "ann@x.org"); }

    frmComms comms{host};
};

void leave(TextBox& box) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box.widget(), &out);
}

// Text that gives no port from 1 to 65535 falls back to the box's own default, 110 or 25; spaces
// are dropped, so "9 9 5" gives 995.
const struct {
    const char* typed;
    const char* pop;
    const char* smtp;
} kPorts[] = {
    {"abc", "110", "25"},    {"0", "110", "25"},          {"-5", "110", "25"},
    {"995", "995", "995"},   {"50000", "50000", "50000"}, {"65536", "110", "25"},
    {"9 9 5", "995", "995"}, {"65535", "65535", "65535"}, {"1", "1", "1"},
};

} // namespace

TEST_F(PortsDialog, APortBoxIsNormalisedWhenItIsLeft) {
    for (const auto& c : kPorts) {
        SCOPED_TRACE(c.typed);
        frmPorts ports(comms);
        ports.Pop.setText(c.typed);
        ports.SMTP.setText(c.typed);
        leave(ports.Pop);
        EXPECT_EQ(ports.Pop.text(), c.pop);
        EXPECT_EQ(ports.SMTP.text(), c.typed); // only the box that was left
        leave(ports.SMTP);
        EXPECT_EQ(ports.SMTP.text(), c.smtp);
    }
}

TEST_F(PortsDialog, OkTakenByEnterNormalisesThePortsToo) {
    for (const auto& c : kPorts) {
        SCOPED_TRACE(c.typed);
        frmPorts ports(comms);
        ports.show();
        ports.Pop.setText(c.typed);
        ports.SMTP.setText(c.typed);
        QTest::keyClick(ports.Pop.widget(), Qt::Key_Return);
        EXPECT_EQ(ports.result(), QDialog::Accepted);
        EXPECT_EQ(comms.PopPort, c.pop);
        EXPECT_EQ(comms.SMTPPort, c.smtp);
    }
}

TEST_F(PortsDialog, ShowsTheValuesAndOkHandsThemBack) {
    frmPorts ports(comms);
    EXPECT_EQ(ports.windowTitle(), " Advanced Server setup");
    EXPECT_EQ(ports.Pop.text(), "110");
    EXPECT_EQ(ports.SMTP.text(), "25");
    ports.Initalise("995", "587", "1", "0");
    EXPECT_EQ(ports.Pop.text(), "995");
    EXPECT_EQ(ports.SMTP.text(), "587");
    EXPECT_EQ(ports.cAPOP.value(), CheckBox::Checked);
    EXPECT_EQ(ports.cRememberPassword.value(), CheckBox::Unchecked);
    ports.Command3_Click();
    EXPECT_EQ(comms.PopPort, "995");
    EXPECT_EQ(comms.SMTPPort, "587");
    EXPECT_EQ(comms.cAPOP, "1");
    EXPECT_EQ(comms.cRememberPassword, "0");
}

TEST_F(PortsDialog, CancelLeavesTheServerDialogsValues) {
    comms.show();
    for (bool closeBox : {false, true}) {
        // Queued before Command4_Click, because that call does not return until the ports dialog
        // has closed.
        whenModalOpens([closeBox](QWidget* window) {
            auto* ports = qobject_cast<frmPorts*>(window);
            ASSERT_NE(ports, nullptr);
            ports->Pop.setText("995");
            ports->cAPOP.setValue(CheckBox::Checked);
            ports->cRememberPassword.setValue(CheckBox::Unchecked);
            if (closeBox)
                ports->close();
            else
                ports->Command4_Click();
        });
        comms.Command4_Click();
        EXPECT_EQ(comms.PopPort, "110");
        EXPECT_EQ(comms.cAPOP, "0");
        EXPECT_EQ(comms.cRememberPassword, "1");
        EXPECT_TRUE(comms.Password.enabled());
    }
}
