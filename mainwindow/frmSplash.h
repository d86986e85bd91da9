#pragma once
// The start-up splash: the program's logo and version in a small window that closes itself
// four seconds after it was made. Clicks and keys do not close it early. The program does not
// wait for it: mail work and the user's input go on while it is up.

#include "platform/ProgramVersion.h"
#include "platform/controls/Controls.h"

#include <QWidget>

namespace mainwindow {

using namespace platform::controls;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();

    ControlCollection Controls{this};
    Image imgLogo{Controls, "imgLogo"};
    Label lblCompany{Controls, "lblCompany"};
    Label lblVersion{Controls, "lblVersion"};
    Timer Timer2{QStringLiteral("Timer2"), 4000, true};

    void Timer2_Timer();

    // "Version " and the version's major, minor and revision: 1.0.0.10 gives "Version 1.0.10".
    static QString VersionText(const platform::ProgramVersion& version);

    // Makes the splash, shows it without waiting and gives it the focus. It deletes itself
    // once closed. CloseSplash() (OtherWindows.h) closes it earlier.
    static void ShowSplash();
    // The splash while it is open; null before ShowSplash and once it closed.
    static frmSplash* current();

private:
    void Form_Load();
};

} // namespace mainwindow
