#pragma once
// "Attachments: File Types": the profile's attachment screening by file type. The mode, the
// logic choice, the screened mailboxes and the two type lists are kept in the profile's four
// screening files (core/ScreeningFiles.h), which OK and Apply replace whole.
//
// Initalise may run again on an open dialog: it starts from the design state and refills, so
// every mailbox and type is listed once.

#include "options/OptionsHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace options {

using namespace platform::controls;

class frmAttachments : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the dialog; the dialog is shown without an owner.
    explicit frmAttachments(OptionsHost& host, QWidget* parent = nullptr);

    ControlCollection Controls{this};
    Frame Frame2{Controls, "Frame2"};
    ControlArray<OptionButton> Ptypes{Controls, "Ptypes", {0, 1, 2}};
    ListBox List1{Controls, "List1"}; // blocked types
    CommandButton Command5{Controls, "Command5"};
    CommandButton Command6{Controls, "Command6"};
    ListBox List2{Controls, "List2"}; // permitted types
    CommandButton Command8{Controls, "Command8"};
    CommandButton Command7{Controls, "Command7"};
    CommandButton Command11{Controls, "Command11"}; // "Advanced"
    Frame FScreen{Controls, "FScreen"};
    ListView lAccounts{Controls, "lAccounts"};
    Frame Frame1{Controls, "Frame1"};
    ControlArray<OptionButton> PscreenFirst{Controls, "PscreenFirst", {0, 1}};
    CommandButton Command1{Controls, "Command1"}; // "OK"
    CommandButton Command4{Controls, "Command4"}; // "Apply"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"
    CommandButton Command3{Controls, "Command3"}; // "Help"

    // Fills the dialog from the main window's mailboxes and the current profile's files.
    void Initalise();

    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void Command3_Click();
    void Command11_Click();
    void Command5_Click();
    void Command8_Click();
    void Command6_Click();
    void Command7_Click();
    void Ptypes_Click(int Index);

private:
    // Writes the four files; on a failure reports the file and returns false.
    bool SaveAttachmentSettings();
    void UpdateScreeningControls();
    void ResetToDesign();
    void AddType(ListBox& list, CommandButton& remove, const QString& prompt, const QString& title);
    void Arrange();
    void ConnectHandlers();

    OptionsHost& host_;
};

} // namespace options
