#pragma once
// The server settings of one mailbox: its comms.mhd record shown and edited. The ports, APOP
// and remember-passwords choices are edited in frmPorts and the SMTP logon in frmCommsSMTP, both
// modal over this dialog; they change only its public variables, and only OK here writes the
// record.
//
// One window at a time, modeless: Initalise for a mailbox closes the window first when it is
// open (dropping unsaved changes), then loads that mailbox's record.

#include "mailboxes/MailboxesHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace mailboxes {

using namespace platform::controls;

class frmComms : public QDialog {
    Q_OBJECT
public:
    explicit frmComms(MailboxesHost& host, QWidget* parent = nullptr);
    ~frmComms() override;

    // The values frmPorts and frmCommsSMTP show and change, in the text forms the record holds.
    QString PopPort;
    QString SMTPPort;
    QString cAPOP;
    QString cRememberPassword;
    QString sRememberPassword; // "True"/"False", or as stored
    QString sLogin;
    QString sPassword;

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    Label Label1{Controls, "Label1"};
    TextBox POPServer{Controls, "POPServer"};
    Label Label2{Controls, "Label2"};
    TextBox Username{Controls, "Username"};
    Label Label3{Controls, "Label3"};
    TextBox Password{Controls, "Password"};
    CheckBox Delete{Controls, "Delete"};
    Label Label5{Controls, "Label5"};
    Frame Frame2{Controls, "Frame2"};
    Label Label4{Controls, "Label4"};
    TextBox SMTPServer{Controls, "SMTPServer"};
    CheckBox Auth{Controls, "Auth"};
    CommandButton cSettings{Controls, "cSettings"};
    CommandButton Command3{Controls, "Command3"}; // "OK"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"
    CommandButton Command1{Controls, "Command1"}; // "Help"
    CommandButton Command4{Controls, "Command4"}; // "Advanced"

    // Points the dialog at `strAccount` of profile `strForward` (creating its folder when it is
    // missing) and loads its record; the caller shows the dialog.
    void Initalise(const QString& strForward, const QString& strAccount);
    // The remember-passwords choice applied to the password box.
    void SyncPasswordBox();
    // True while cRememberPassword does not read as 0.
    bool RemembersPasswords() const;

    void Command3_Click();
    void Command2_Click();
    void Command1_Click();
    void Command4_Click();
    void cSettings_Click();
    void Auth_Click();

    // The mailbox and folder the dialog was opened for.
    QString mailboxName() const { return mailbox_; }
    QString mailboxFolder() const { return folder_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes as the close box does.
    void reject() override;

private:
    void SetDesignState();
    void LoadRecord(const QString& path);
    void PlaceControls();
    void Form_Unload();
    // Writes the record; false (with a message naming what failed) when nothing was written.
    bool SaveRecord();

    MailboxesHost& host_;
    QString profile_;
    QString mailbox_;
    QString folder_;
};

} // namespace mailboxes
