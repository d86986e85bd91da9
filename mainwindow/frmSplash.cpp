/*
 * Builds the start-up window, centres it and lets a timer or CloseSplash() take it down.
 * ShowSplash() stores the new window in a QPointer that turns null by itself once the window is
 * deleted, and current() and CloseSplash() reach the window only through that pointer. The
 * constructor ends with Form_Load(), which replaces the bare "Version" caption with the real
 * number.
 */
#include "mainwindow/frmSplash.h"

#include "mainwindow/OtherWindows.h"
#include "mainwindow/ProgramIcon.h"
#include "platform/Twips.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScreen>

namespace mainwindow {

namespace {

// The one splash of the run.
QPointer<frmSplash>& openSplash() {
    static QPointer<frmSplash> splash;
    return splash;
}

constexpr int kLogoTwips = 960;

} // namespace

frmSplash::frmSplash() {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // close() also frees the window, so ShowSplash() can let go of the pointer it got from new.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("#frmSplash { background: white; border: 1px solid #1f5fa8; }"));
    // A QWidget subclass paints its style sheet's background and border only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground);

    const int logo = platform::twipsToPixels(kLogoTwips);
    imgLogo.setPicture(QIcon(ProgramLogo(logo)), QSize(logo, logo));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(10);
    lblCompany.widget()->setFont(arial);
    lblVersion.widget()->setFont(arial);
    lblCompany.setCaption(QStringLiteral("Vantro collects, filters and forwards your mail"));
    lblVersion.setCaption(QStringLiteral("Version"));

    auto* text = new QVBoxLayout;
    text->addStretch();
    text->addWidget(lblCompany.widget());
    text->addWidget(lblVersion.widget());
    text->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 18, 24, 18);
    row->setSpacing(18);
    row->addWidget(imgLogo.widget());
    row->addLayout(text);

    connect(&Timer2, &Timer::timer, this, &frmSplash::Timer2_Timer);
    Form_Load();
}

void frmSplash::Form_Load() {
    lblVersion.setCaption(VersionText(platform::programVersion()));
}

QString frmSplash::VersionText(const platform::ProgramVersion& version) {
    return QStringLiteral("Version %1.%2.%3")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.revision);
}

void frmSplash::Timer2_Timer() {
    // Stopped first, so it cannot fire again between the close and the deletion.
    Timer2.setEnabled(false);
    close();
}

void frmSplash::ShowSplash() {
    auto* splash = new frmSplash;
    openSplash() = splash;
    // Must come before the centring below, which works from the window's final size.
    splash->adjustSize();
    if (const QScreen* screen = splash->screen()) {
        QRect place = splash->frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        splash->move(place.topLeft());
    }
    splash->show();
    splash->activateWindow();
}

frmSplash* frmSplash::current() {
    frmSplash* splash = openSplash();
    // A closed window is deleted a little later, so the pointer can still be set; the visibility
    // test hides it from callers meanwhile.
    return splash && splash->isVisible() ? splash : nullptr;
}

void CloseSplash() {
    if (frmSplash* splash = frmSplash::current()) splash->close();
}

} // namespace mainwindow
