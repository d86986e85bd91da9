// The main window under Xvfb: the Mail In page laid out on a real display, saved as a picture
// in the build folder for a person to look at.
#include "mainwindow/WindowSize.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The display number Xvfb wrote on its output (-displayfd 1); "" until then.
QString displayOf(const QString& log) {
    QFile file(log);
    // The file is polled from the moment the server starts, so one that cannot be opened yet
    // counts as no number, not as an error.
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Matches a line made up of digits alone, so other messages in the same log are passed over.
    // The number 99 gives ":99".
    static const QRegularExpression number(QStringLiteral("^(\\d+)$"),
                                           QRegularExpression::MultilineOption);
    const auto match = number.match(QString::fromLocal8Bit(file.readAll()));
    return match.hasMatch() ? u':' + match.captured(1) : QString();
}

} // namespace

class PaneLayoutOnX : public MainWindowFixture {};

TEST_F(PaneLayoutOnX, TheMailInPageIsSavedAsAPicture) {
    for (int i = 1; i <= 3; ++i) {
        platform::controls::ListItem* row = w.ListView2.add();
        row->setText(QStringLiteral("New"));
        row->setSubItem(2, QStringLiteral("me@example.test"));
        row->setSubItem(3, QStringLiteral("sender%1@example.test").arg(i));
        row->setSubItem(4, QStringLiteral("Message number %1").arg(i));
        row->setSubItem(5, QStringLiteral("Fri 11/12/2026"));
    }
    // At 96 dpi a pixel is 15 twips, so this asks for 800 by 509 pixels, which fits on the
    // 1280x800 screen set up in main().
    mainwindow::setWindowWidthTwips(w, 12000);
    mainwindow::setWindowHeightTwips(w, 7635);
    w.show();
    w.TabStrip1.select(6);
    // The picture is taken from the screen, so the window has to be showing there first; the
    // events handled next let pending layout and painting finish.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();

    const QWidget* list = w.ListView2.widget();
    const QWidget* preview = w.Viewer2->widget();
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(preview->isVisible());
    // The list must end above the preview. geometry() is relative to the parent, so this
    // comparison relies on both sharing one.
    EXPECT_LT(list->geometry().bottom(), preview->geometry().top());

    const QPixmap shot = w.screen()->grabWindow(w.winId());
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), w.size());
    const QString file = QStringLiteral(VANTRO_BUILD_DIR "/mail-in-page.png");
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

// Has its own main() because the X server must be running, and its display number known, before
// QApplication is made.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TempFolder logs;
    ChildProcess xserver;
    const QString log = logs.file(QStringLiteral("xvfb.log"));
    // The wait also ends when the server exits, so a failed start is reported at once; the last
    // condition then tells the two outcomes apart.
    if (!xserver.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"},
                       log) ||
        !waitFor([&] { return !displayOf(log).isEmpty() || !xserver.running(); }) ||
        displayOf(log).isEmpty()) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // Qt picks its platform and display while QApplication is constructed, so both variables must
    // be set by now.
    qputenv("DISPLAY", displayOf(log).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        // The inner block destroys the application, and with it the connection to the display,
        // before the server is stopped.
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    xserver.stop();
    return result;
}
