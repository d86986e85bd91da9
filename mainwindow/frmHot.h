#pragma once
// The send/receive progress window: a small topmost window that shows a pickup's or a send's
// status and progress while the main window may be hidden in the tray. The user can abort the
// run from it, close it and let the run go on, or show and hide the main window.
//
// One instance lives beside the main window; "closing" hides it and an opening starts it again
// from its design state. It remembers its place in the settings store (Settings\HotLeft and
// Settings\HotTop, twips).
//
// The engine reaches it through the main window: Open at the start of a run, SetStatus with
// every status text, SetProgress while checking or sending messages, CloseLater at the end.

#include "platform/controls/Controls.h"

#include <QDialog>
#include <QPointer>

class QProgressBar;

namespace mainwindow {

using namespace platform::controls;

class frmHot : public QDialog {
    Q_OBJECT
public:
    // `StopMail`: the main window's stop request, which Abort sets. `mainWindow`: the window
    // that Show Program / Hide Program shows and hides (none: the button never shows).
    frmHot(bool& StopMail, QWidget* mainWindow);
    ~frmHot() override;

    ControlCollection Controls{this};
    Label lblStatus{Controls, "lblStatus", 0, Label::Fit::Line};
    QProgressBar* pBar;                           // range 0 to 1000
    CommandButton Command3{Controls, "Command3"}; // "Show Program" / "Hide Program"
    CommandButton Command2{Controls, "Command2"}; // "Hide Me"
    CommandButton Command1{Controls, "Command1"}; // "Abort", pressed by Enter
    Timer Timer1{QStringLiteral("Timer1"), 2000, false};

    // Prepares the window for a run: design state, topmost, at its stored place. A close that
    // an earlier run asked for and that has not come yet is called off, so it cannot shut the
    // window during this run.
    void Initalise();

    // What the engine asks of the window through the main window:
    // Initalise, then shown modeless.
    void Open();
    // True only while the window is open and visible.
    bool IsShown() const { return isVisible(); }
    // The status label shows `text` while the window is shown; a closed window stays closed.
    void SetStatus(const QString& text);
    // Closes the window 2 seconds from now; nothing when it is not open.
    void CloseLater();
    // The bar shows `value`, drawn when the window is next painted.
    void SetProgress(int value);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SetDesignState();
    void Form_Unload();

    bool& StopMail;
    QPointer<QWidget> mainWindow_;
};

} // namespace mainwindow
