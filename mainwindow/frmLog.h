#pragma once
// "SMTP / POP 3 logs": the log viewer of the "Comms Log" button. It sets the profile's log mode
// ("Daily" or "Last session only", kept in the profile's logfile.prf, which store/LogFileName.h
// reads at the start of each pickup or send) and lists the profile's .log files, to view one in
// the text viewer or delete it.
//
// OK writes the mode; the close box leaves the file as it was. A mode that cannot be written is
// told, naming the file, and the dialog stays open. A log that cannot be deleted stays listed.

#include "platform/controls/Controls.h"

#include <QDialog>

namespace mainwindow {

using namespace platform::controls;

class frmLog : public QDialog {
    Q_OBJECT
public:
    // The logs and the mode of the profile in `profileFolder`; shown over `owner`.
    frmLog(const QString& profileFolder, QWidget* owner = nullptr);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    ControlArray<OptionButton> PLog{Controls, "PLog", {0, 1}}; // "Daily", "Last session only"
    Frame Frame2{Controls, "Frame2"};
    ListBox Loglist{Controls, "Loglist"};         // full paths of the logs
    CommandButton Command4{Controls, "Command4"}; // "Delete"
    CommandButton Command3{Controls, "Command3"}; // "View"
    CommandButton Command1{Controls, "Command1"}; // "OK"

    // The stored mode and the list of logs; called once, before the dialog is shown.
    void Initalise();

    void Command1_Click();
    void Command3_Click();
    void Loglist_DblClick();
    void Command4_Click();
    // The Delete key on the dialog, the list, View and the mode options deletes the selected log.
    void Form_KeyDown(int& KeyCode, int Shift);

private:
    void Arrange();
    void RefreshLogList();

    QString profileFolder_;
};

} // namespace mainwindow
