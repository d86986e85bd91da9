#pragma once
// "Welcome to Vantro": the first-run guide's small always-on-top window. It shows one stage of
// the guide at a time (mainwindow/WelcomeStages.h) and offers that stage's step with Yes and No!,
// or only Close Window at the two final stages. The main window's `Timer4` step makes it and
// sets its stage; each of its buttons, and its close box, unload it.
//
// The window has no owner, so it shows also while the main window sits in the tray; it is
// deleted with the main window it guides.

#include "platform/controls/Controls.h"

#include <QWidget>

namespace mainwindow {

class frmPrefsForwards;

using namespace platform::controls;

class frmWelcome : public QWidget {
    Q_OBJECT
public:
    explicit frmWelcome(frmPrefsForwards& main);

    ControlCollection Controls{this};
    Image Image1{Controls, "Image1"};
    Label Label1{Controls, "Label1"};
    Label Label2{Controls, "Label2"};
    CommandButton Command1{Controls, "Command1"}; // "Yes"
    CommandButton Command2{Controls, "Command2"}; // "No!"
    CommandButton Command3{Controls, "Command3"}; // "Close Window"

    // The stage on screen, 0 to 6: what Yes does.
    int WelcomeStage = 0;

    // Shows `stage` (0 to 3); 3 becomes the result stage 3, 4, 5 or 6 of the test pickup.
    void Initalise(int stage);

    // Yes: the stage's step, run to its end (the test pickup runs its whole pass), then the
    // window unloads. Yes stays disabled meanwhile.
    void Command1_Click();
    // No! and Close Window: the guide ends until its next trigger (its flags and error text
    // cleared), and the window unloads.
    void Command2_Click();
    void Command3_Click();
    // Left and Right give the focus to Yes and No! while they are shown.
    void Form_KeyUp(int& KeyCode, int Shift);

    // The window was unloaded: it is hidden and goes away; the guide's next step makes a new one.
    bool unloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Arrange();
    void ShowCloseOnly(bool closeOnly);
    void RunStageStep();
    void ClearGuide();
    void Unload();

    frmPrefsForwards& main_;
    bool unloaded_ = false;
    // Yes's step is running; the window must outlive it, so an unload meanwhile only hides it.
    bool stepRunning_ = false;
};

} // namespace mainwindow
