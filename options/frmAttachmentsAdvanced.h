#pragma once
// "Attachments - Advanced Options": what a pickup does beyond blocking with a message whose
// attachment the type screening blocked. Kept in the profile's attadv file
// (core/QuarantineActionsFile.h), which OK replaces whole.

#include "platform/controls/Controls.h"

#include <QDialog>

namespace options {

using namespace platform::controls;

class frmAttachmentsAdvanced : public QDialog {
    Q_OBJECT
public:
    // Shown modal over `owner`, the screening dialog.
    explicit frmAttachmentsAdvanced(QWidget* owner);

    // The option controls are declared in the order the file keeps their lines.
    ControlCollection Controls{this};
    Label Label1{Controls, "Label1"};
    Frame Frame2{Controls, "Frame2"};
    CheckBox PReply{Controls, "PReply"};
    CommandButton Command6{Controls, "Command6"}; // "Browse"
    Label Label3{Controls, "Label3"};
    TextBox PTxtReplyMessage{Controls, "PTxtReplyMessage"};
    Label Label2{Controls, "Label2"};
    TextBox PTxtFrom{Controls, "PTxtFrom"};
    Frame Frame1{Controls, "Frame1"};
    CheckBox PDontProcess{Controls, "PDontProcess"};
    TextBox PTxtCheckerMail{Controls, "PTxtCheckerMail"};
    CheckBox PForward{Controls, "PForward"};
    CheckBox PDelete{Controls, "PDelete"};
    CommandButton Command1{Controls, "Command1"}; // "OK"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"
    CommandButton Command3{Controls, "Command3"}; // "Help"

    // Loads the current profile's file. `screenAfterFilters`: the screening dialog's logic
    // choice as it stands on screen, saved or not; the filters then run for a blocked message
    // whatever PDontProcess says, so that box is disabled (its tick kept and saved).
    void Initalise(bool screenAfterFilters);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command6_Click();
    void PReply_Click();
    void PForward_Click();
    void PTxtCheckerMail_LostFocus();
    void PTxtFrom_LostFocus();

private:
    void Arrange();
    void ConnectHandlers();
    static void CheckAddress(TextBox& box);
};

} // namespace options
