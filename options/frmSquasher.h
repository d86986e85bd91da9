#pragma once
// "Text squasher": the length of a squashed copy, how subject and body are laid out in it, and
// whether every recipient or only the listed ones get it. Its lines share s<profile>.prf with
// the size limit's (a save keeps those); the recipients are sq<profile>.prf. OK writes both; a
// file that cannot be written is reported and the dialog stays open.
//
// Initalise may run again on an open dialog: it starts from the design state and refills from
// the files, so every entry is listed once.

#include "options/OptionsHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace options {

using namespace platform::controls;

class frmSquasher : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the dialog; the dialog is shown without an owner.
    explicit frmSquasher(OptionsHost& host, QWidget* parent = nullptr);

    // The option controls are declared in the order the file keeps their lines.
    ControlCollection Controls{this};
    Frame Frame2{Controls, "Frame2"};
    Label Label1{Controls, "Label1"};
    TextBox PTxtSquashChars{Controls, "PTxtSquashChars"};
    Label Label10{Controls, "Label10"};
    Frame Frame1{Controls, "Frame1"};
    ControlArray<OptionButton> PSquashFormat{Controls, "PSquashFormat", {2, 1, 0}};
    Frame FSquash{Controls, "FSquash"};
    ControlArray<OptionButton> PSquashApplyTo{Controls, "PSquashApplyTo", {1, 0}};
    ListBox List1{Controls, "List1"};
    CommandButton Command3{Controls, "Command3"};   // "Add"
    CommandButton Command10{Controls, "Command10"}; // "Delete"
    CommandButton Command1{Controls, "Command1"};   // "OK"
    CommandButton Command2{Controls, "Command2"};   // "Cancel"
    CommandButton Command4{Controls, "Command4"};   // "Help"

    // Fills the dialog from the current profile's two files.
    void Initalise();

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void Command10_Click();
    void List1_Click();
    void PSquashApplyTo_Click(int Index);
    void PTxtSquashChars_LostFocus();

private:
    // Writes both files; on a failure reports the file and returns false.
    bool SaveSquasherSettings();
    void ResetToDesign();
    void Arrange();
    void ConnectHandlers();

    OptionsHost& host_;
};

} // namespace options
