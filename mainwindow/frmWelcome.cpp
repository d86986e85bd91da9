/*
 * Shows one stage of the first-run guide and carries out that stage's step on the main window.
 * Initalise() asks ChooseWelcomeStage() for the captions and buttons and stores the stage, which
 * RunStageStep() later switches on when Yes is clicked. Both the step and the No! and Close Window
 * buttons work through the main window's engineState, where the guide's flags live. Every way out
 * goes through Unload(), which hides the window at once and puts off its deletion while a step is
 * running.
 */
#include "mainwindow/frmWelcome.h"

#include "mainwindow/ProgramIcon.h"
#include "mainwindow/WelcomeStages.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Twips.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace mainwindow {

namespace {
constexpr int kClientWidthTwips = 7080;
constexpr int kClientHeightTwips = 4230;
constexpr int kPictureTwips = 960;
constexpr int kMailboxesTab = 1;
constexpr int kMailInTab = 6;
} // namespace

frmWelcome::frmWelcome(frmPrefsForwards& main) : main_(main) {
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("  Welcome to Vantro"));
    const int picture = platform::twipsToPixels(kPictureTwips);
    Image1.setPicture(QIcon(ProgramLogo(picture)), QSize(picture, picture));
    QFont bold = Label1.widget()->font();
    bold.setBold(true);
    Label1.widget()->setFont(bold);
    // Stage 0 supplies the captions until Initalise() is called. Both are read without a test, so
    // stage 0 must go on giving both labels a text.
    const WelcomeStageView design = ChooseWelcomeStage(0, {}, 0, 0);
    Label1.setCaption(*design.label1);
    Label2.setCaption(*design.label2);
    Command1.setCaption(QStringLiteral("Yes"));
    Command2.setCaption(QStringLiteral("No!"));
    Command3.setCaption(QStringLiteral("Close Window"));
    Command3.setVisible(false);
    Arrange();

    connect(&Command1, &CommandButton::clicked, this, &frmWelcome::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmWelcome::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmWelcome::Command3_Click);
    // The guide's window goes with the window it guides; while Yes's step runs, the step's end
    // unloads it.
    connect(&main_, &QObject::destroyed, this, [this] {
        // While a step runs, Command1_Click() is still on the call stack and deleting here would
        // pull the object from under it. After the step it touches only this window's own members,
        // not main_, so it can still finish and unload.
        if (!stepRunning_) delete this;
    });
    Form_Load();
}

void frmWelcome::Arrange() {
    for (Label* label : {&Label1, &Label2}) {
        auto* text = static_cast<QLabel*>(label->widget());
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1.widget());
    // The stretch gives the spare height to the longer text, so Label1 stays at the top.
    texts->addWidget(Label2.widget(), 1);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1.widget(), 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (CommandButton* button : {&Command1, &Command2, &Command3})
        buttons->addWidget(button->widget());
    buttons->addStretch();
    auto* window = new QVBoxLayout(this);
    window->addLayout(top, 1);
    window->addLayout(buttons);
    setFixedSize(platform::twipsToPixels(kClientWidthTwips),
                 platform::twipsToPixels(kClientHeightTwips));
    if (const QScreen* place = screen()) {
        // Taken after setFixedSize(), so the centring uses the final size.
        QRect frame = frameGeometry();
        frame.moveCenter(place->availableGeometry().center());
        move(frame.topLeft());
    }
}

void frmWelcome::Form_Load() {
    // Changing a window flag hides a window that is already shown, so this belongs in
    // construction, before the first show.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void frmWelcome::Initalise(int stage) {
    const WelcomeStageView view = ChooseWelcomeStage(
        stage, main_.engineState.sWelcomeError, main_.Mailboxes.count(), main_.ListView2.count());
    // The stage that comes back can differ from the one asked for: 3 may turn into 4, 5 or 6, and
    // Yes must act on the result.
    WelcomeStage = view.stage;
    // A value that is not set means "leave as it is", so the captions and buttons of an earlier
    // call stay.
    if (view.label1) Label1.setCaption(*view.label1);
    if (view.label2) Label2.setCaption(*view.label2);
    if (view.closeOnly) ShowCloseOnly(*view.closeOnly);
}

void frmWelcome::ShowCloseOnly(bool closeOnly) {
    Command1.setVisible(!closeOnly);
    Command2.setVisible(!closeOnly);
    Command3.setVisible(closeOnly);
}

void frmWelcome::Command1_Click() {
    if (stepRunning_ || unloaded_) return;
    // The test pickup lets events through while it runs: a second Yes meanwhile would ask for
    // a second pass inside the first.
    Command1.setEnabled(false);
    // Set around the step so that a close during it only hides the window. It has to be false
    // again before Unload(), or the window would never be deleted.
    stepRunning_ = true;
    RunStageStep();
    stepRunning_ = false;
    Unload();
}

// Stages 4 and 6 have no step here and fall to the default, so Yes would merely unload the window.
void frmWelcome::RunStageStep() {
    switch (WelcomeStage) {
    case 0:
        main_.Command5_Click();
        break;
    case 1:
        main_.Command15_Click();
        break;
    case 2:
        main_.mnuFileCollectAll_Click();
        break;
    case 3:
        // The flag is set and the old error cleared before the click, so that Command7_Click()
        // already runs with the guide on and no earlier result left.
        main_.engineState.bWelcome = true;
        main_.engineState.sWelcomeError.clear();
        main_.TabStrip1.select(kMailboxesTab);
        main_.Command7_Click();
        break;
    case 5:
        main_.TabStrip1.select(kMailInTab);
        break;
    default:
        break;
    }
}

void frmWelcome::Command2_Click() {
    ClearGuide();
    Unload();
}

void frmWelcome::Command3_Click() {
    ClearGuide();
    Unload();
}

void frmWelcome::ClearGuide() {
    main_.engineState.bWelcome = false;
    main_.engineState.bWelcome2 = false;
    main_.engineState.sWelcomeError.clear();
}

void frmWelcome::Form_KeyUp(int& KeyCode, int) {
    // With Close Window showing, Yes and No! are hidden and there is nothing to move between.
    if (Command3.visible()) return;
    if (KeyCode == vbKeyLeft)
        Command1.setFocus();
    else if (KeyCode == vbKeyRight)
        Command2.setFocus();
}

void frmWelcome::Unload() {
    unloaded_ = true;
    hide();
    // Deferred because the caller may be a button's own signal or closeEvent(), which still need
    // the object. A call during a step skips this; Command1_Click() calls again when the step is
    // over.
    if (!stepRunning_) deleteLater();
}

void frmWelcome::closeEvent(QCloseEvent* event) {
    // The close box leaves the guide's flags as they are: the next step goes on from them.
    event->accept();
    Unload();
}

void frmWelcome::keyReleaseEvent(QKeyEvent* event) {
    int code = keyCodeOf(event->key());
    // 0 stands for a key without a code in keyCodeOf(), which is left to Qt.
    if (code == 0) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    Form_KeyUp(code, shiftStateOf(event->modifiers()));
}

} // namespace mainwindow
