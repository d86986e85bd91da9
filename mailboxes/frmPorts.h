#pragma once
// The ports, APOP and remember-passwords choices of a mailbox, modal over its server settings
// dialog. OK hands the values back to that dialog's variables; nothing is written to a file.

#include "platform/controls/Controls.h"

#include <QDialog>

namespace mailboxes {

using namespace platform::controls;

class frmComms;

class frmPorts : public QDialog {
    Q_OBJECT
public:
    explicit frmPorts(frmComms& comms);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    Label Label1{Controls, "Label1"};
    TextBox Pop{Controls, "Pop"};
    Label Label2{Controls, "Label2"};
    TextBox SMTP{Controls, "SMTP"};
    Frame Frame2{Controls, "Frame2"};
    CheckBox cRememberPassword{Controls, "cRememberPassword"};
    CheckBox cAPOP{Controls, "cAPOP"};
    CommandButton Command3{Controls, "Command3"}; // "OK"
    CommandButton Command4{Controls, "Command4"}; // "Cancel"

    void Initalise(const QString& PopPort, const QString& SMTPPort, const QString& APOP,
                   const QString& RememberPassword);
    // Hands the values back to the server settings dialog, the ports normalised first.
    void SavePortSettings();

    void Command3_Click();
    void Command4_Click();
    void Pop_LostFocus();
    void SMTP_LostFocus();

private:
    void PlaceControls();

    frmComms& comms_;
};

} // namespace mailboxes
