/*
 * Edits the server settings of one mailbox. Initalise resets the dialog and loads the mailbox's
 * record, so it has to be called before the dialog is shown; OK writes everything back through
 * SaveRecord. Values without a control here, such as the ports and the SMTP logon, live in members
 * that are handed to the dialogs frmPorts and frmCommsSMTP. Nothing but OK writes the record.
 */
#include "mailboxes/frmComms.h"

#include "core/CommsRecord.h"
#include "core/MailboxFilePaths.h"
#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "core/ShowHelp.h"
#include "mailboxes/MailboxFiles.h"
#include "mailboxes/PortNumber.h"
#include "mailboxes/frmCommsSMTP.h"
#include "mailboxes/frmPorts.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mailboxes {

frmComms::frmComms(MailboxesHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmComms"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setModal(false);
    Frame1.setCaption(QStringLiteral("Incoming Mail (POP3)"));
    Label1.setCaption(QStringLiteral("Server"));
    Label2.setCaption(QStringLiteral("Username"));
    Label3.setCaption(QStringLiteral("Password"));
    Password.setPasswordChar(true);
    Delete.setCaption(QStringLiteral("Leave a copy of messages on Server *"));
    Label5.setCaption(QStringLiteral("* NOTE: Can be over-ridden from filter 'Advanced' options"));
    Frame2.setCaption(QStringLiteral("Outgoing Mail (SMTP)"));
    Label4.setCaption(QStringLiteral("Server"));
    Auth.setCaption(QStringLiteral("My server requires authentication"));
    cSettings.setCaption(QStringLiteral("Settings"));
    Command3.setCaption(QStringLiteral("OK"));
    Command3.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    Command1.setCaption(QStringLiteral("Help"));
    Command4.setCaption(QStringLiteral("Advanced"));
    PlaceControls();

    connect(&Command3, &CommandButton::clicked, this, &frmComms::Command3_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmComms::Command2_Click);
    connect(&Command1, &CommandButton::clicked, this, &frmComms::Command1_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmComms::Command4_Click);
    connect(&cSettings, &CommandButton::clicked, this, &frmComms::cSettings_Click);
    connect(&Auth, &CheckBox::clicked, this, &frmComms::Auth_Click);
    onHelpKey(this,
              {&Auth, &Command2, &Command3, &Command4, &cSettings, &Delete, &Password, &POPServer,
               &SMTPServer, &Username},
              [this] { Command1_Click(); });
    SetDesignState();
}

frmComms::~frmComms() {
    // A dialog destroyed while still open gets no close event, so the unload step runs here. One
    // that was closed earlier is hidden and has already done it.
    if (isVisible()) Form_Unload();
}

void frmComms::PlaceControls() {
    auto* pop = new QGridLayout(Frame1.container());
    pop->addWidget(Label1.widget(), 0, 0);
    pop->addWidget(POPServer.widget(), 0, 1);
    pop->addWidget(Label2.widget(), 1, 0);
    pop->addWidget(Username.widget(), 1, 1);
    pop->addWidget(Label3.widget(), 2, 0);
    pop->addWidget(Password.widget(), 2, 1);
    pop->addWidget(Delete.widget(), 3, 0, 1, 2);
    pop->addWidget(Label5.widget(), 4, 0, 1, 2);
    auto* smtp = new QGridLayout(Frame2.container());
    smtp->addWidget(Label4.widget(), 0, 0);
    smtp->addWidget(SMTPServer.widget(), 0, 1);
    smtp->addWidget(Auth.widget(), 1, 0);
    smtp->addWidget(cSettings.widget(), 1, 1, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command4.widget());
    buttons->addStretch();
    for (CommandButton* button : {&Command3, &Command2, &Command1})
        buttons->addWidget(button->widget());
    auto* column = new QVBoxLayout(this);
    column->addWidget(Frame1.widget());
    column->addWidget(Frame2.widget());
    column->addLayout(buttons);
}

void frmComms::SetDesignState() {
    for (TextBox* box : {&POPServer, &Username, &Password, &SMTPServer})
        box->setText(QString());
    Delete.setValue(CheckBox::Unchecked);
    Auth.setValue(CheckBox::Unchecked);
    cSettings.setEnabled(true);
    Password.setEnabled(true);
}

void frmComms::Initalise(const QString& strForward, const QString& strAccount) {
    // A dialog still open for a previous mailbox is closed first, so its unload step runs; its
    // unsaved entries are dropped.
    if (isVisible()) close();
    // All values are reset before loading because LoadRecord returns early when there is no
    // record. Otherwise the previous mailbox's logon and passwords would remain and could be saved
    // under the new name.
    SetDesignState();
    const core::CommsRecord defaults;
    PopPort = defaults.PopPort;
    SMTPPort = defaults.SmtpPort;
    cAPOP = defaults.Apop;
    cRememberPassword = defaults.RememberPassword;
    sRememberPassword.clear();
    sLogin.clear();
    sPassword.clear();

    profile_ = strForward;
    mailbox_ = strAccount;
    setWindowTitle(QStringLiteral(" Server Setup for ") + strAccount);
    const QString profileFolder = core::ProfileFolder(strForward);
    folder_ = core::MailboxFolderPath(profileFolder, strAccount);
    // The result is not needed yet: SaveRecord tries again and reports a failure then.
    MakeMailboxFolder(folder_);
    LoadRecord(core::CommsRecordPath(profileFolder, strAccount));
}

void frmComms::LoadRecord(const QString& path) {
    const std::optional<core::CommsRecord> record = core::ReadCommsRecord(path);
    if (!record) return;
    // Fields the line lacks keep the defaults set above; the record holds those same defaults.
    POPServer.setText(record->PopServer);
    Username.setText(record->UserName);
    Password.setText(record->Password);
    SMTPServer.setText(record->SmtpServer);
    // Text that is no number counts as 0, and only 1 ticks the box. Despite its name, a ticked
    // Delete means that messages stay on the server.
    if (core::ToNumber(record->LeaveOnServer).orZero() == 1) Delete.setValue(CheckBox::Checked);
    // Text that gives no valid port, such as an empty one or 70000, falls back to the standard
    // ports: 110 for POP3 and 25 for SMTP.
    PopPort = NormalisePort(record->PopPort, 110);
    SMTPPort = NormalisePort(record->SmtpPort, 25);
    cAPOP = QString::number(core::ToNumber(record->Apop).toInteger());
    cRememberPassword = record->RememberPassword;
    if (core::ToNumber(record->SmtpAuth).orZero() == 1) Auth.setValue(CheckBox::Checked);
    sRememberPassword = record->SmtpUsePopLogon;
    sLogin = record->SmtpLogin;
    sPassword = record->SmtpPassword;
    // The enabled states follow from the values just loaded: a record with SmtpAuth 0, for
    // example, disables the Settings button.
    SyncPasswordBox();
    Auth_Click();
}

// Only a number equal to zero means no: "0", " 0 " and "0.0" give false, while "1", an empty text
// or a word gives true.
bool frmComms::RemembersPasswords() const {
    bool isNumber = false;
    const double value = cRememberPassword.trimmed().toDouble(&isNumber);
    return !(isNumber && value == 0);
}

void frmComms::SyncPasswordBox() {
    Password.setEnabled(RemembersPasswords());
}

void frmComms::Auth_Click() {
    cSettings.setEnabled(Auth.value() == CheckBox::Checked);
}

void frmComms::Command3_Click() {
    // Both passwords are cleared here and not when the option is switched off, so Cancel still
    // leaves the stored ones as they were.
    if (!RemembersPasswords()) {
        Password.setText(QString());
        sPassword.clear();
    }
    // When writing fails, the dialog stays open for another try. For a mailbox no longer listed,
    // SaveRecord has already closed it.
    if (SaveRecord()) close();
}

bool frmComms::SaveRecord() {
    platform::Dialogs& dialogs = platform::dialogs();
    // A mailbox deleted while the dialog was open must not come back with its password.
    if (!host_.mailboxNames().contains(mailbox_)) {
        dialogs.messageBox(QStringLiteral("The mail account '") + mailbox_ +
                               QStringLiteral("' is no longer on your list of mail accounts, so "
                                              "its server settings were not saved."),
                           platform::vbExclamation);
        close();
        return false;
    }
    core::CommsRecord record;
    record.PopServer = POPServer.text();
    record.UserName = Username.text();
    record.Password = Password.text();
    record.SmtpServer = SMTPServer.text();
    record.LeaveOnServer = Delete.valueText();
    record.PopPort = PopPort;
    record.SmtpPort = SMTPPort;
    record.Apop = cAPOP;
    record.RememberPassword = cRememberPassword;
    record.SmtpAuth = Auth.valueText();
    // The SMTP logon is saved even with Auth unticked, so it is still there when authentication is
    // switched on again.
    record.SmtpUsePopLogon = sRememberPassword;
    record.SmtpLogin = sLogin;
    record.SmtpPassword = sPassword;
    const QString path = core::CommsRecordPath(core::ProfileFolder(profile_), mailbox_);
    // The folder is checked again because it may have gone since Initalise; without it no write is
    // attempted.
    if (MakeMailboxFolder(folder_) && core::WriteCommsRecord(path, record)) return true;
    ReportUnsaved(path.isEmpty() ? folder_ : path);
    return false;
}

void frmComms::Command2_Click() {
    // Changes made in the two further dialogs are dropped as well, since they reach only members
    // that the next Initalise resets.
    close();
}

void frmComms::Command1_Click() {
    core::ShowHelp(QStringLiteral("Server"), this);
}

void frmComms::Command4_Click() {
    frmPorts ports(*this);
    ports.Initalise(PopPort, SMTPPort, cAPOP, cRememberPassword);
    ports.exec();
    // exec returns once the ports dialog has closed. cRememberPassword was handed to it, so the
    // password box is brought in line again.
    SyncPasswordBox();
}

void frmComms::cSettings_Click() {
    frmCommsSMTP logon(*this);
    logon.Initalise(sRememberPassword, sLogin, sPassword);
    logon.exec();
}

void frmComms::reject() {
    // Escape takes the same way out as Cancel, so Form_Unload is not skipped.
    close();
}

void frmComms::closeEvent(QCloseEvent* event) {
    // Closing a window that is already hidden also sends this event; the test keeps the unload
    // step to once for each showing.
    if (isVisible()) Form_Unload();
    event->accept();
}

void frmComms::Form_Unload() {
    // The first-run guide moves on when this dialog goes away, whether it was saved or cancelled.
    if (host_.bWelcome()) host_.startWelcomeTimer();
}

} // namespace mailboxes
