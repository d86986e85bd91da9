#pragma once
// The advanced setup of one mailbox: its weekly pickup schedule ("Scheduler") and its sending
// mailbox, message counter, forwarding-on addresses and From address of forwards ("Misc "),
// kept in <MailboxName>ADV.prf and <MailboxName>ADV2.csv beside its folder.
//
// One window at a time, modeless. Initalise points it at the mailbox selected in the main
// window and loads that mailbox's files; run again while the window is open, it reloads it for
// the mailbox selected then, from the design values.

#include "mailboxes/MailboxesHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace mailboxes {

using namespace platform::controls;

class frmForwardsAdvanced : public QDialog {
    Q_OBJECT
public:
    explicit frmForwardsAdvanced(MailboxesHost& host, QWidget* parent = nullptr);
    ~frmForwardsAdvanced() override;

    // Set when the mouse button goes down on Cancel: the To and Cc checks then stay quiet.
    bool bCancelPressed = false;

    // Controls in control order: the option controls' order is that of the options file.
    ControlCollection Controls{this};
    TabStrip TabStrip1{Controls, "TabStrip1"};
    ControlArray<Frame> Frame1{Controls, "Frame1", {0, 1}, FrameStyle::Borderless};
    // "Scheduler"
    Frame Frame5{Controls, "Frame5"};
    ControlArray<OptionButton> PScheduleOn{Controls, "PScheduleOn", {1, 0}};
    Frame Frame4{Controls, "Frame4"};
    platform::controls::Grid Grid{Controls, "Grid", 8, 25};
    CommandButton Command6{Controls, "Command6"}; // "Off"
    CommandButton Command5{Controls, "Command5"}; // "On"
    // "Misc "
    Frame Frame2{Controls, "Frame2"};
    ComboBox PCboAlternateAccount{Controls, "PCboAlternateAccount"};
    ControlArray<OptionButton> PThisAccount{Controls, "PThisAccount", {1, 0}};
    Frame Frame8{Controls, "Frame8"};
    TextBox PTxtCollectFirst{Controls, "PTxtCollectFirst"};
    ControlArray<OptionButton> PCounter{Controls, "PCounter", {1, 0}};
    Label Label5{Controls, "Label5"};
    Label Label1{Controls, "Label1"};
    Label Label6{Controls, "Label6"};
    Frame Frame7{Controls, "Frame7"};
    ControlArray<OptionButton> PFilterDefaults{Controls, "PFilterDefaults", {1, 0}};
    Label Label2{Controls, "Label2"};
    Label Label3{Controls, "Label3"};
    Label Label4{Controls, "Label4"};
    TextBox PTxtAdvancedCc{Controls, "PTxtAdvancedCc"};
    TextBox PTxtAdvancedTo{Controls, "PTxtAdvancedTo"};
    TextBox PTxtAdvancedBcc{Controls, "PTxtAdvancedBcc"};
    CommandButton Command9{Controls, "Command9"}; // "More..." / "Less..."
    Frame Frame6{Controls, "Frame6"};
    OptionButton POriginal2{Controls, "POriginal", 2};
    TextBox PTxtOriginalFrom{Controls, "PTxtOriginalFrom"};
    OptionButton POriginal1{Controls, "POriginal", 1};
    OptionButton POriginal0{Controls, "POriginal", 0};
    CommandButton Command3{Controls, "Command3"}; // "OK"
    CommandButton Command1{Controls, "Command1"}; // "Apply"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"
    CommandButton Command4{Controls, "Command4"}; // "Help"

    // `POriginal(Index)`.
    OptionButton& POriginal(int Index);

    void Initalise();
    void UpdateCcBccVisibility();
    void LoadScheduleGrid();
    void SetScheduleCells(bool on);
    // Writes both files; false (after a message naming the file) when one could not be written.
    bool SaveAdvancedSettings();

    void TabStrip1_Click();
    void Command5_Click();
    void Command6_Click();
    void PScheduleOn_Click(int Index);
    void PThisAccount_Click(int Index);
    void PCounter_Click(int Index);
    void PFilterDefaults_Click(int Index);
    void POriginal_Click(int Index);
    void Command9_Click();
    void PTxtAdvancedTo_LostFocus();
    void PTxtAdvancedCc_LostFocus();
    void Command2_MouseDown();
    void PTxtCollectFirst_LostFocus();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void Command4_Click();
    void Label6_Click();

    QString mailboxName() const { return mailbox_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Form_Load();
    void Form_Unload();
    void SetDesignState();
    void PlaceControls();
    void ConnectHandlers();
    void FillAlternateAccounts();
    void CheckAddress(TextBox& box, const QString& kind);

    MailboxesHost& host_;
    QString mailbox_;
    QString folder_;
    QString optionsPath_;
    QString schedulePath_;
};

} // namespace mailboxes
