#pragma once
// The logon used with an SMTP server that wants one, modal over the server settings dialog.
// OK hands the values back to that dialog's variables; nothing is written to a file.

#include "platform/controls/Controls.h"

#include <QDialog>

namespace mailboxes {

using namespace platform::controls;

class frmComms;

class frmCommsSMTP : public QDialog {
    Q_OBJECT
public:
    explicit frmCommsSMTP(frmComms& comms);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    ControlArray<OptionButton> usePoP{Controls, "usePoP", {0, 1}};
    Label Label2{Controls, "Label2"};
    TextBox sLogin{Controls, "sLogin"};
    Label sPass{Controls, "sPass"};
    TextBox sPassword{Controls, "sPassword"};
    CommandButton Command3{Controls, "Command3"}; // "OK"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"

    void Initalise(const QString& inUsePop, const QString& inLogin, const QString& inPassword);
    void SaveSmtpLogon();
    void usePoP_Click(int Index);
    void Command3_Click();
    void Command2_Click();

private:
    void PlaceControls();

    frmComms& comms_;
};

} // namespace mailboxes
