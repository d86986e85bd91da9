#pragma once
// "Change Profile": lists the profiles, creates a new one, switches the program to another and
// deletes profiles. A thin window over core::ProfileDialog, which holds its state and logic.

#include "core/ProfileDialog.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace options {

using namespace platform::controls;

class frmProfile : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the dialog.
    frmProfile(core::ProfileSwitchHost& host, QWidget* owner);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"}; // "Current Profile"
    Label lProfile{Controls, "lProfile"};
    Frame Frame2{Controls, "Frame2"}; // "Previous Profiles"
    Label Label1{Controls, "Label1"};
    ComboBox cProfiles{Controls, "cProfiles"};
    CommandButton Command5{Controls, "Command5"}; // "Use"
    CommandButton Command6{Controls, "Command6"}; // "Delete"
    CommandButton Command1{Controls, "Command1"}; // "New Profile"
    CommandButton Command3{Controls, "Command3"}; // "OK"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"
    CommandButton Command4{Controls, "Command4"}; // "Help"

    void Initalise(const QString& sProfile, const QString& sExclude);

    void Command1_Click();
    void Command5_Click();
    void Command6_Click();
    void Command3_Click();
    void Command2_Click();
    void Command4_Click();

private:
    void Arrange();
    // Shows the logic's state: label, list and its selection, OK.
    void Show();

    core::ProfileDialog dialog_;
};

} // namespace options
