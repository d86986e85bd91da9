/*
 * Collects a new mailbox's settings page by page and writes them to disk at the end. The
 * constructor fills and arranges the controls and gives Wizard the callbacks through which it
 * checks a page, sets the focus, finishes and decides about closing. The controls themselves hold
 * the answers until Finish reads them. The text of txtEmail doubles as the mailbox's name and so
 * decides its folder and file paths, which is why the first page checks it as a path component and
 * may replace it with a numbered variant.
 */
#include "mailboxes/frmAccountWizard.h"

#include "core/CommsRecord.h"
#include "core/MailboxFilePaths.h"
#include "core/MailboxOptionsFile.h"
#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "mailboxes/MailboxFiles.h"
#include "mailboxes/ScheduleGridCells.h"
#include "platform/Dialogs.h"
#include "platform/Names.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mailboxes {

namespace {

const QString kIspHint = QStringLiteral("\r\n\r\n(If you are unsure of yours, ask your ISP)");

} // namespace

frmAccountWizard::frmAccountWizard(MailboxesHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmAccountWizard"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setModal(false);
    setWindowTitle(QStringLiteral(" Mail Account Setup Wizard"));
    SetTexts();
    PlaceControls();
    Wizard.validate = [this] { return ValidateWizardStep(); };
    Wizard.finish = [this] { Finish(); };
    Wizard.pageShown = [this](int page) { PageShown(page); };
    Wizard.unfinished = [this] { return !IsSetUp(); };
    Wizard.closingQuestion = QStringLiteral("You have not yet completed the Account Setup "
                                            "Wizard. Are you sure you want to Exit?");
    connect(&Command1, &CommandButton::clicked, this, &frmAccountWizard::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmAccountWizard::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmAccountWizard::Command3_Click);
    connect(&Command5, &CommandButton::clicked, this, &frmAccountWizard::Command5_Click);
    connect(&Command6, &CommandButton::clicked, this, &frmAccountWizard::Command6_Click);
    connect(&cRememberPassword, &CheckBox::clicked, this,
            &frmAccountWizard::cRememberPassword_Click);
    PScheduleOn.connect(&OptionButton::clicked, this, [this](int i) { PScheduleOn_Click(i); });
    // Comes last because it shows the first page, which needs the pages arranged and the callbacks
    // in place.
    Form_Load();
}

void frmAccountWizard::SetTexts() {
    Label1.setCaption(QStringLiteral("Email address:"));
    Label2.setCaption(QStringLiteral("e.g. joe.bloggs@example.com"));
    Label3.setCaption(QStringLiteral("Incoming mail (POP3) Server"));
    Label4.setCaption(QStringLiteral("POP3 Server:"));
    Label5.setCaption(QStringLiteral("e.g. pop.example.com"));
    Label6.setCaption(QStringLiteral("Outgoing mail (SMTP) Server"));
    Label7.setCaption(QStringLiteral("SMTP Server:"));
    Label8.setCaption(QStringLiteral("e.g. smtp.example.com"));
    Label9.setCaption(QStringLiteral("Login name:"));
    Label10.setCaption(QStringLiteral("Password:"));
    txtPassword.setPasswordChar(true);
    cRememberPassword.setCaption(QStringLiteral("Remember Password (recommended)"));
    cRememberPassword.setValue(CheckBox::Checked);
    cAPOP.setCaption(QStringLiteral("Log on using APOP authentication "));
    Label11.setCaption(QStringLiteral(
        "Some mailservers allow you to log on using a password encryption method called APOP. "
        "This makes your account more secure, but not all mail accounts support it. If you are "
        "in doubt about what to do, leave this box unticked (or ask your ISP)."));
    Label12.setCaption(
        QStringLiteral("Email will be checked and forwarded at the following times:"));
    PScheduleOn[0].setCaption(QStringLiteral("Round the clock"));
    PScheduleOn[1].setCaption(QStringLiteral("At the times below"));
    // Ticked here in code, before the click handler is connected; Form_Load applies the effect of
    // this choice to the grid.
    PScheduleOn[0].setValue(true);
    Command5.setCaption(QStringLiteral("On"));
    Command6.setCaption(QStringLiteral("Off"));
    Label13.setCaption(QStringLiteral(
        "Do you want this program to remove mail from the server once downloaded? "));
    DeleteMail.setCaption(QStringLiteral("Delete Downloaded Mail"));
    DeleteMail.setValue(CheckBox::Checked);
    Label14.setCaption(QStringLiteral("TIP: Deleting mail will improve program performance. "
                                      "Downside is you can't download it again from elsewhere."));
    Label15.setCaption(QStringLiteral(
        "NOTE: This is only a default setting for the mailbox. An individual Filter can be set "
        "to override the delete / don't delete option from its 'Advanced' options."));
    Label21.setCaption(QStringLiteral(
        "Your mail account setup is now complete. To save these settings, click Finish."));
    Label22.setCaption(QStringLiteral(
        "You may now want to set up a new Filter for this account. If you do, leave the box "
        "below ticked. If you do not wish create a new Filter, untick the box."));
    Check1.setCaption(QStringLiteral("Launch 'New Filter' Wizard"));
    Check1.setValue(CheckBox::Checked);
    // These four texts run to several sentences and wrap, so that they do not stretch the window
    // to their full length.
    for (Label* label : {&Label11, &Label14, &Label15, &Label22})
        label->widget()->setProperty("wordWrap", true);
}

void frmAccountWizard::PlaceControls() {
    const QStringList titles = {QStringLiteral("Step 1:  Account email address"),
                                QStringLiteral("Step 2: Email Server Names"),
                                QStringLiteral("Step 3:  Account login name and password"),
                                QStringLiteral("Step 4: Automatic pickup times"),
                                QStringLiteral("Step 5: Deleting Mail"),
                                QStringLiteral("Account Setup: Completed")};
    // A list's position is its page number. ValidateWizardStep, PageShown and the callback below
    // test for these numbers, and titles follows the same order, so moving or inserting a page
    // means changing them all.
    const QList<QList<Control*>> pages = {
        {&Label1, &txtEmail, &Label2},
        {&Label3, &Label4, &txtPop3, &Label5, &Label6, &Label7, &txtSMTP, &Label8},
        {&Label9, &txtLogin, &Label10, &txtPassword, &cRememberPassword, &cAPOP, &Label11},
        {&Label12, &PScheduleOn[0], &PScheduleOn[1], &Grid},
        {&Label13, &DeleteMail, &Label14, &Label15},
        {&Label21, &Label22, &Check1},
    };
    Wizard.arrange(*this, Heading, titles, pages, [this](int page, QVBoxLayout& column) {
        // Page 3 alone needs more than its list gives: the On and Off buttons share one row,
        // pushed to the right by the stretch, and are therefore left out of pages.
        if (page != 3) return;
        auto* onOff = new QHBoxLayout;
        onOff->addStretch();
        onOff->addWidget(Command5.widget());
        onOff->addWidget(Command6.widget());
        column.addLayout(onOff);
    });
}

void frmAccountWizard::Form_Load() {
    SetUpScheduleGrid(Grid);
    ShowSchedule(Grid, core::FullSchedule(), true);
    // No click has happened yet, so the default "Round the clock" is applied by hand: the grid and
    // its two buttons are disabled and the "on" cells turn grey. It has to follow ShowSchedule,
    // which has just drawn them in the active colour.
    PScheduleOn_Click(0);
    if (host_.mailboxNames().isEmpty()) {
        // The first mailbox of a profile never launches the filter wizard from here.
        Label22.setVisible(false);
        Check1.setVisible(false);
        // Hiding the box is not enough: Finish looks at its value, which SetTexts had set to
        // ticked.
        Check1.setValue(CheckBox::Unchecked);
    }
    Wizard.ShowWizardStep(0);
}

// Puts the cursor in the box the user fills in first. Pages 3 to 5 have no text box, so the focus
// is left alone there.
void frmAccountWizard::PageShown(int page) {
    if (page == 0) txtEmail.setFocus();
    if (page == 1) txtPop3.setFocus();
    if (page == 2) txtLogin.setFocus();
}

// The constant result lets a check warn and fail in a single return statement. The focus is set
// after the message box, which takes it while it is open.
bool frmAccountWizard::Warn(const QString& text, TextBox& box) {
    platform::dialogs().messageBox(text, platform::vbOKOnly + platform::vbExclamation);
    box.setFocus();
    return false;
}

// Checks the current page alone, from its top box down, and stops at the first problem, so the
// user sees one warning at a time. With both server names empty, the POP3 warning appears and the
// SMTP one waits for the next try. The pages from 3 on have no answer that could be refused.
bool frmAccountWizard::ValidateWizardStep() {
    switch (Wizard.page()) {
    case 0:
        return ValidateAddress();
    case 1:
        if (txtPop3.text().isEmpty())
            return Warn(QStringLiteral("Please enter an POP3 server address!") + kIspHint, txtPop3);
        if (txtSMTP.text().isEmpty())
            return Warn(QStringLiteral("Please enter an SMTP server address!") + kIspHint, txtSMTP);
        return true;
    case 2:
        if (txtLogin.text().isEmpty())
            return Warn(QStringLiteral("Please enter a login name for the account!") + kIspHint,
                        txtLogin);
        // A password is required only when it is to be kept; otherwise WriteMailboxFiles stores an
        // empty one whatever was typed.
        if (cRememberPassword.value() == CheckBox::Checked && txtPassword.text().isEmpty())
            return Warn(QStringLiteral("Please enter a password for this login name!") + kIspHint,
                        txtPassword);
        return true;
    default:
        return true;
    }
}

bool frmAccountWizard::ValidateAddress() {
    const QString text = txtEmail.text();
    bool valid = true;
    // The address names the mailbox's folder and files: it must be one safe path component.
    if (!core::IsValidEmail(text) || !platform::isSafeName(text)) {
        txtEmail.selectAll();
        valid = Warn(text.isEmpty() ? QStringLiteral("Please enter an email address!")
                                    : QStringLiteral("'") + text +
                                          QStringLiteral("' is not a recognised email address!"),
                     txtEmail);
    }
    // OfferDuplicate stands on the left so that it runs even after a warning; the page is passed
    // only when both results are true.
    return OfferDuplicate() && valid;
}

bool frmAccountWizard::OfferDuplicate() {
    const QString text = txtEmail.text();
    const QStringList names = host_.mailboxNames();
    // The comparison respects case, so "Bob@x" is not a duplicate of "bob@x".
    if (!names.contains(text)) return true;
    const QString question =
        text + QStringLiteral(" is already on your list of mail accounts.\r\n\r\nDo you want to "
                              "create another entry?\r\n\r\n(HINT: This is OK to do if, for "
                              "example, you want to create a second set of account filters to "
                              "run on, say, a different day of the week.)");
    if (platform::dialogs().messageBox(question, platform::vbYesNo + platform::vbInformation) !=
        platform::vbYes) {
        txtEmail.setFocus();
        txtEmail.selectAll();
        return false;
    }
    for (int n = 1;; ++n) {
        const QString further = text + QStringLiteral(" (") + QString::number(n) + u')';
        if (names.contains(further)) continue;
        txtEmail.setText(further);
        return true;
    }
}

void frmAccountWizard::SetScheduleCells(bool on) {
    // The namespace is spelled out because this method hides the free function of the same name;
    // without it the call would not find the version that takes a grid.
    mailboxes::SetScheduleCells(Grid, on);
}

void frmAccountWizard::Command1_Click() {
    Wizard.next();
}

void frmAccountWizard::Command2_Click() {
    // Steps are relative to the current page, so -1 goes back one and the 0 in Form_Load shows the
    // page as it stands.
    Wizard.ShowWizardStep(-1);
}

void frmAccountWizard::Command3_Click() {
    // Goes through closeEvent, so Wizard can ask its closing question before the entries are lost.
    close();
}

void frmAccountWizard::Command5_Click() {
    SetScheduleCells(true);
}

void frmAccountWizard::Command6_Click() {
    SetScheduleCells(false);
}

// The index is ignored: the state of the second button, "At the times below", answers for both, so
// one handler serves either click and the direct call from Form_Load.
void frmAccountWizard::PScheduleOn_Click(int) {
    SwitchSchedule(Grid, {&Command5, &Command6}, PScheduleOn[1].value());
}

void frmAccountWizard::cRememberPassword_Click() {
    // Only unticking the box calls for the question.
    if (cRememberPassword.value() == CheckBox::Checked) return;
    const QString question = QStringLiteral(
        "You have told this program NOT to remember your account password. To use it's "
        "automatic email management features you really need to do this.\r\n\r\nAre you still "
        "sure you don't want to remember the password?");
    // The second button, No, is the default, so pressing Enter keeps the password remembered.
    const int style = platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2;
    if (platform::dialogs().messageBox(question, style) == platform::vbNo)
        cRememberPassword.setValue(CheckBox::Checked);
}

// Asks the disk instead of keeping a flag: once Finish has written comms.mhd the answer turns true
// by itself. It goes by the address in txtEmail at the time of the call.
bool frmAccountWizard::IsSetUp() const {
    const QString profileFolder = core::ProfileFolder(host_.profileName());
    return core::FileExists(core::CommsRecordPath(profileFolder, txtEmail.text()));
}

// Each step needs the one before it, and the first failure ends the work with a message. Files
// written by then stay where they are; another Finish writes them again from the controls.
bool frmAccountWizard::WriteMailboxFiles(const QString& mailbox) {
    const QString profileFolder = core::ProfileFolder(host_.profileName());
    const QString folder = core::MailboxFolderPath(profileFolder, mailbox);
    if (!MakeMailboxFolder(folder)) {
        // An empty path means the name cannot name a folder, so the message shows the name
        // instead.
        ReportUnsaved(folder.isEmpty() ? mailbox : folder);
        return false;
    }
    const QString schedule = core::MailboxSchedulePath(profileFolder, mailbox);
    // Written even for "Round the clock". The grey cells still count as on, so the chosen hours
    // are kept, and the options file below records whether they apply.
    if (!core::WriteMailboxSchedule(schedule, ScheduleOfGrid(Grid))) {
        ReportUnsaved(schedule);
        return false;
    }
    const QString options = core::MailboxOptionsPath(profileFolder, mailbox);
    if (!core::WriteWizardMailboxOptions(options, PScheduleOn[1].value())) {
        ReportUnsaved(options);
        return false;
    }
    core::CommsRecord record;
    const bool remember = cRememberPassword.value() == CheckBox::Checked;
    record.PopServer = txtPop3.text();
    record.UserName = txtLogin.text();
    record.Password = remember ? txtPassword.text() : QString();
    record.SmtpServer = txtSMTP.text();
    // The sense is reversed: the box asks about deleting, the field about leaving. Ticked gives
    // "0", unticked gives "1".
    record.LeaveOnServer =
        DeleteMail.value() == CheckBox::Checked ? QStringLiteral("0") : QStringLiteral("1");
    record.Apop = cAPOP.valueText();
    record.RememberPassword = cRememberPassword.valueText();
    // Written last: its existence marks a finished setup.
    const QString comms = core::CommsRecordPath(profileFolder, mailbox);
    if (!core::WriteCommsRecord(comms, record, core::kWizardCommsRecordFields)) {
        ReportUnsaved(comms);
        return false;
    }
    return true;
}

void frmAccountWizard::Finish() {
    const QString mailbox = txtEmail.text();
    // After a failed write the wizard stays open with its entries, so the user can try again.
    if (!WriteMailboxFiles(mailbox)) return;
    // The row must be added before Apply, which writes the lists to the files, and Initalise2 must
    // follow, because it reloads the lists from those files. Reloading first would lose the new
    // row.
    host_.addMailboxRow(mailbox);
    host_.Apply();
    host_.Initalise2();
    host_.showMailboxesTab();
    host_.startWelcomeTimer();
    if (Check1.value() == CheckBox::Checked) host_.Command15_Click();
    // The mailbox's comms.mhd exists by now, so IsSetUp is true when Wizard asks whether the setup
    // is unfinished.
    close();
}

// Escape reaches a dialog through reject. Passing it to close() sends it through closeEvent, the
// same way out as Cancel.
void frmAccountWizard::reject() {
    close();
}

void frmAccountWizard::closeEvent(QCloseEvent* event) {
    Wizard.closeEvent(event);
}

} // namespace mailboxes
