#include "mainwindow/frmHot.h"

#include "core/Module1.h"
#include "platform/ScreenPlace.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kHotLeft = QStringLiteral("HotLeft");
const QString kHotTop = QStringLiteral("HotTop");
const QString kShowProgram = QStringLiteral("Show Program");
const QString kHideProgram = QStringLiteral("Hide Program");

// The window's inner size as designed, in twips.
constexpr int kClientWidth = 5415;
constexpr int kClientHeight = 1170;

// A stored edge in twips as pixels; 1000 twips when nothing usable is stored.
int storedEdge(const QString& key) {
    const QString stored = platform::settingsStore().value(kSettings, key, QStringLiteral("1000"));
    return platform::twipsToPixels(core::ToNumber(stored).orZero());
}

} // namespace

frmHot::frmHot(bool& StopMail, QWidget* mainWindow) : StopMail(StopMail), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmHot"));
    setWindowTitle(QStringLiteral(" Vantro: Send / Receive Mail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    setFixedSize(platform::twipsToPixels(kClientWidth), platform::twipsToPixels(kClientHeight));

    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setRange(0, 1000);
    pBar->setTextVisible(false);
    Command3.setCaption(kShowProgram);
    Command2.setCaption(QStringLiteral("Hide Me"));
    Command1.setCaption(QStringLiteral("Abort"));
    Command1.setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3.widget());
    buttons->addStretch();
    buttons->addWidget(Command2.widget());
    buttons->addWidget(Command1.widget());
    auto* column = new QVBoxLayout(this);
    column->addWidget(lblStatus.widget());
    column->addWidget(pBar);
    column->addLayout(buttons);

    SetDesignState();
    connect(&Command1, &CommandButton::clicked, this, &frmHot::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmHot::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmHot::Command3_Click);
    connect(&Timer1, &Timer::timer, this, &frmHot::Timer1_Timer);
}

frmHot::~frmHot() {
    // The program's end closes an open window too, and every close stores its place.
    if (isVisible()) Form_Unload();
}

void frmHot::SetDesignState() {
    lblStatus.setCaption(QStringLiteral("Connecting..."));
    pBar->setValue(0);
    Command3.setCaption(kShowProgram);
    Command3.setVisible(false);
    Timer1.setEnabled(false);
}

void frmHot::Initalise() {
    SetDesignState();
    move(storedEdge(kHotLeft), storedEdge(kHotTop));
    Command3.setVisible(mainWindow_ && !mainWindow_->isVisible());
}

void frmHot::Open() {
    Initalise();
    show();
    // Once shown, so that the frame the desktop draws counts too where it is known by then.
    platform::keepOnScreen(*this);
}

void frmHot::SetStatus(const QString& text) {
    if (IsShown()) lblStatus.setCaption(text);
}

void frmHot::CloseLater() {
    if (IsShown()) Timer1.setEnabled(true);
}

void frmHot::SetProgress(int value) {
    // A progress bar repaints itself, and flushes its window to the screen, the moment its value
    // moves: once a message, outside the pumps that pace a run's repaints, and waiting for the
    // display each time. Its value is set with its repaints held, and it is then only marked for
    // the next paint of the window, as a new status text is.
    pBar->setUpdatesEnabled(false);
    pBar->setValue(value);
    pBar->setUpdatesEnabled(true); // marks the bar for the next paint
}

void frmHot::Command1_Click() {
    StopMail = true;
    Timer1.setEnabled(true);
}

void frmHot::Command2_Click() {
    close();
}

void frmHot::Command3_Click() {
    if (Command3.caption() == kShowProgram) {
        if (mainWindow_) mainWindow_->show();
        Command3.setCaption(kHideProgram);
    } else {
        if (mainWindow_) mainWindow_->hide();
        Command3.setCaption(kShowProgram);
    }
}

void frmHot::Timer1_Timer() {
    Timer1.setEnabled(false);
    close();
}

void frmHot::closeEvent(QCloseEvent* event) {
    Timer1.setEnabled(false);
    if (isVisible()) Form_Unload();
    event->accept();
}

void frmHot::reject() {
    // Escape does nothing: the window has no Cancel. It closes by its own buttons and timer.
}

void frmHot::Form_Unload() {
    platform::SettingsStore& store = platform::settingsStore();
    store.setValue(kSettings, kHotLeft, QString::number(platform::pixelsToTwips(x())));
    store.setValue(kSettings, kHotTop, QString::number(platform::pixelsToTwips(y())));
}

} // namespace mainwindow
