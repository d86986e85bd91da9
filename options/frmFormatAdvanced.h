#pragma once
// "Forwarded Message Format - Advanced": edits the main window's extras of forwarded messages,
// whether a forward gets the original headers and the reason for forwarding, and whether they
// go at its top or its bottom. It has no file of its own: Initalise copies the four values from
// the main window's controls, OK copies them back, Cancel and the title bar's close copy
// nothing.

#include "options/OptionsHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace options {

using namespace platform::controls;

class frmFormatAdvanced : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the dialog; its window is the dialog's owner.
    explicit frmFormatAdvanced(OptionsHost& host);

    ControlCollection Controls{this};
    Label Label1{Controls, "Label1"};
    Frame Frame1{Controls, "Frame1"};
    CheckBox PAddHeaders{Controls, "PAddHeaders"};
    CheckBox PAddDescription{Controls, "PAddDescription"};
    Frame Frame2{Controls, "Frame2"};
    ControlArray<OptionButton> PTopOfMessage{Controls, "PTopOfMessage", {0, 1}};
    CommandButton Command2{Controls, "Command2"}; // "OK"
    CommandButton Command3{Controls, "Command3"}; // "Cancel"
    CommandButton Command1{Controls, "Command1"}; // "Help"

    // Takes the four values of the main window's controls.
    void Initalise();

    void Command2_Click();
    void Command3_Click();
    void Command1_Click();
    void PAddHeaders_Click();
    void PAddDescription_Click();

private:
    // The placement matters only while an extra is chosen: its group is enabled only then,
    // its choice kept either way.
    void SyncPlacementOptions();
    void Arrange();

    OptionsHost& host_;
};

} // namespace options
