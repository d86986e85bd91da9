#pragma once
// The "Mail Account Setup Wizard": a new mailbox in six pages (address, servers, logon, pickup
// times, deleting mail, completion). Finish writes the mailbox's folder and files, comms.mhd
// last, and only then lists it in the main window; nothing is written before Finish.
//
// Modeless, one at a time, fresh at every opening.

#include "mailboxes/MailboxesHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace mailboxes {

using namespace platform::controls;

class frmAccountWizard : public QDialog {
    Q_OBJECT
public:
    explicit frmAccountWizard(MailboxesHost& host, QWidget* parent = nullptr);

    ControlCollection Controls{this};
    ControlArray<Frame> Frame1{Controls, "Frame1", {0, 1, 2, 3, 4, 5}, FrameStyle::Borderless};
    ControlArray<Label> Heading{Controls, "Heading", {0, 1, 2, 3, 4, 5}};
    // Page 0
    Label Label1{Controls, "Label1"};
    TextBox txtEmail{Controls, "txtEmail"};
    Label Label2{Controls, "Label2"};
    // Page 1
    Label Label3{Controls, "Label3"};
    Label Label4{Controls, "Label4"};
    TextBox txtPop3{Controls, "txtPop3"};
    Label Label5{Controls, "Label5"};
    Label Label6{Controls, "Label6"};
    Label Label7{Controls, "Label7"};
    TextBox txtSMTP{Controls, "txtSMTP"};
    Label Label8{Controls, "Label8"};
    // Page 2
    Label Label9{Controls, "Label9"};
    TextBox txtLogin{Controls, "txtLogin"};
    Label Label10{Controls, "Label10"};
    TextBox txtPassword{Controls, "txtPassword"};
    CheckBox cRememberPassword{Controls, "cRememberPassword"};
    CheckBox cAPOP{Controls, "cAPOP"};
    Label Label11{Controls, "Label11"};
    // Page 3
    Label Label12{Controls, "Label12"};
    ControlArray<OptionButton> PScheduleOn{Controls, "PScheduleOn", {0, 1}};
    platform::controls::Grid Grid{Controls, "Grid", 8, 25};
    CommandButton Command5{Controls, "Command5"}; // "On"
    CommandButton Command6{Controls, "Command6"}; // "Off"
    // Page 4
    Label Label13{Controls, "Label13"};
    CheckBox DeleteMail{Controls, "DeleteMail"};
    Label Label14{Controls, "Label14"};
    Label Label15{Controls, "Label15"};
    // Page 5
    Label Label21{Controls, "Label21"};
    Label Label22{Controls, "Label22"};
    CheckBox Check1{Controls, "Check1"};
    // Under the pages.
    CommandButton Command2{Controls, "Command2"}; // "< Back"
    CommandButton Command1{Controls, "Command1"}; // "Next >" / "Finish"
    CommandButton Command3{Controls, "Command3"}; // "Cancel"

    WizardFrame Wizard{Frame1, Command2, Command1, Command3};

    void ShowWizardStep(int step) { Wizard.ShowWizardStep(step); }
    bool ValidateWizardStep();
    void SetScheduleCells(bool on);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command6_Click();
    void cRememberPassword_Click();
    void PScheduleOn_Click(int Index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void SetTexts();
    void PlaceControls();
    void PageShown(int page);
    bool ValidateAddress();
    bool OfferDuplicate();
    // A warning, then the focus back in `box`; always false.
    bool Warn(const QString& text, TextBox& box);
    void Finish();
    // Writes the folder and the files, comms.mhd last; false after a message naming what failed.
    bool WriteMailboxFiles(const QString& mailbox);
    // The folder the typed address names holds a comms.mhd: that mailbox is set up.
    bool IsSetUp() const;

    MailboxesHost& host_;
};

} // namespace mailboxes
