// Hostile mail in the main window: a pickup's reload previews the newest message by itself, with
// no click, so a message that nests tables ten thousand deep must show (shortened) without a
// crash; and a stop signal must end the program while its window's thread is held busy.
#include "core/ProfileFiles.h"
#include "platform/BoundedPage.h"
#include "platform/StopSignals.h"
#include "store/MessagePaths.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeSessionPickup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTextBrowser>
#include <csignal>
#include <cstdio>

using namespace testing_support;
using platform::controls::CheckBox;

namespace {

constexpr int kMailInTab = 6;
const QString kMailbox = QStringLiteral("anna@example.test");

QByteArray nestedTablesMail() {
    QByteArray raw = "From: Mallory <mallory@example.test>\r\nTo: anna@example.test\r\n"
                     "Subject: deep\r\nMIME-Version: 1.0\r\n"
                     "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>top</p>";
    for (int i = 0; i < 10000; ++i)
        raw += "<table><tr><td>level" + QByteArray::number(i) + "\r\n";
    return raw + "</body></html>\r\n";
}

class HostileMailPreviewOnWindow : public MainWindowFixture {
protected:
    HostileMailPreviewOnWindow() {
        w.PViewMessage[0].setValue(CheckBox::Checked);
        w.TabStrip1.select(kMailInTab);
    }
};

} // namespace

TEST_F(HostileMailPreviewOnWindow, APickupPreviewsTenThousandNestedTablesByItselfWithoutACrash) {
    const QString id =
        storeAsPickedUp(w, kMailbox, nestedTablesMail(), "deep", w.profileFolder() + "/work");
    ASSERT_FALSE(id.isEmpty());
    // The pickup's reload of Mail In, on screen, shows its newest row with no one clicking.
    QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
    w.ShowList("Mail In");
    ASSERT_TRUE(done.count() > 0 || done.wait(30000));
    EXPECT_EQ(w.Viewer2->locationUrl(), store::MessageBodyFile(w.profileFolder(), kMailbox, id));
    w.Viewer2->widget()->resize(600, 400);
    w.Viewer2->widget()->grab(); // laid out and drawn
    const QString text = w.Viewer2->bodyText();
    EXPECT_TRUE(text.contains("level9")) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(platform::shortenedNote()));
}

TEST_F(HostileMailPreviewOnWindow, SigtermEndsTheProgramWhileItsWindowThreadIsHeldBusy) {
    // The last save: the profile's files as the shutdown writes them.
    QDir().mkpath(program.file("profiles/Default"));
    w.Apply();
    const core::ProfileFiles files = core::ProfileFiles::of(w.lProfile.caption());
    const QByteArray saved = readBytes(files.ProfileOptions());
    ASSERT_FALSE(saved.isEmpty());

    QElapsedTimer took;
    took.start();
    EXPECT_EXIT(
        {
            // As the program's main wires it: a stop closes the window through its shutdown.
            platform::StopSignals stops;
            QObject::connect(&stops, &platform::StopSignals::stopRequested, &w,
                             [this] { w.close(); });
            std::raise(SIGTERM);
            // The window's thread is held (a layout that never ends) and never takes the stop.
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 60000) {
            }
            std::fputs("still running", stderr);
        },
        testing::ExitedWithCode(128 + SIGTERM), "^$");
    EXPECT_LT(took.elapsed(), platform::StopSignals::kGraceMilliseconds + 10000);
    // Nothing was written from the held state: the last save stays whole.
    EXPECT_EQ(readBytes(files.ProfileOptions()), saved);
}
