#pragma once
// "Forwarded Attachments: Size": whether the attachments that forwards carry are limited to a
// size, and whether the limit holds for every forward or only for forwards to the listed
// recipients. Its lines share s<profile>.prf with the squasher's (a save keeps those); the
// recipients are as<profile>.prf. OK and Apply write both; a file that cannot be written is
// reported and the dialog stays open.
//
// Initalise may run again on an open dialog: it starts from the design state and refills from
// the files, so every entry is listed once.

#include "options/OptionsHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace options {

using namespace platform::controls;

class frmAttachmentsSize : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the dialog; the dialog is shown without an owner.
    explicit frmAttachmentsSize(OptionsHost& host, QWidget* parent = nullptr);

    // The option controls are declared in the order the file keeps their lines.
    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    Frame FSquash{Controls, "FSquash"};
    ControlArray<OptionButton> PApplyTo{Controls, "PApplyTo", {1, 0}};
    ControlArray<OptionButton> Psize{Controls, "Psize", {0, 1}};
    ComboBox PCboMax{Controls, "PCboMax"};
    ListBox List3{Controls, "List3"};
    CommandButton Command9{Controls, "Command9"};   // "Add"
    CommandButton Command10{Controls, "Command10"}; // "Delete"
    CommandButton Command1{Controls, "Command1"};   // "OK"
    CommandButton Command4{Controls, "Command4"};   // "Apply"
    CommandButton Command2{Controls, "Command2"};   // "Cancel"
    CommandButton Command3{Controls, "Command3"};   // "Help"

    // Fills the dialog from the current profile's two files.
    void Initalise();

    void Command1_Click();
    void Command4_Click();
    void Command2_Click();
    void Command3_Click();
    void Command9_Click();
    void Command10_Click();
    void Psize_Click(int Index);
    void PApplyTo_Click(int Index);

private:
    // Writes both files; on a failure reports the file and returns false.
    bool SaveSizeSettings();
    // The apply-to group is usable only while the size is limited, its list only for listed
    // recipients.
    void SyncSizeControls();
    void ResetToDesign();
    void Arrange();
    void ConnectHandlers();

    OptionsHost& host_;
};

} // namespace options
