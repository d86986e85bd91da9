// Hostile mail in the main window: a pickup's reload previews the newest message by itself, with
// no click, so a message that nests tables ten thousand deep or holds a page the engine lays out
// slowly must show whole, or give way to the preview's notice, without a crash and with the
// window answering; a subject of a
// million characters on screen must not slow the list; and a stop signal must end the program
// while its window's thread is held busy.
#include "core/ProfileFiles.h"
#include "platform/StopSignals.h"
#include "store/MessagePaths.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeSessionPickup.h"
#include "tests/support/StallWatch.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WebPageWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>

using namespace testing_support;
using platform::controls::CheckBox;

namespace {

constexpr int kMailInTab = 6;
const QString kMailbox = QStringLiteral("anna@example.test");

QByteArray htmlMail(const QByteArray& subject, const QByteArray& body) {
    return "From: Mallory <mallory@example.test>\r\nTo: anna@example.test\r\nSubject: " + subject +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
           "<html><body>" +
           body + "</body></html>\r\n";
}

QByteArray nestedTablesMail() {
    QByteArray body = "<p>top</p>";
    for (int i = 0; i < 10000; ++i)
        body += "<table><tr><td>level" + QByteArray::number(i) + "\r\n";
    return htmlMail("deep", body);
}

class HostileMailPreviewOnWindow : public MainWindowFixture {
protected:
    HostileMailPreviewOnWindow() {
        w.PViewMessage[0].setValue(CheckBox::Checked);
        w.TabStrip1.select(kMailInTab);
    }

    QString store(const QByteArray& raw, const QString& uid) {
        const QString id = storeAsPickedUp(w, kMailbox, raw, uid, w.profileFolder() + "/work");
        EXPECT_FALSE(id.isEmpty()) << uid.toStdString();
        return id;
    }

    // Waits until the Mail In preview has shown the page of message `id`, which `done` (made
    // before the preview was asked for) reports.
    void waitForPreviewOf(const QString& id, const QSignalSpy& done) {
        const QString page = store::MessageBodyFile(w.profileFolder(), kMailbox, id);
        const auto shown = [&] {
            return std::any_of(done.begin(), done.end(),
                               [&](const QList<QVariant>& args) { return args.value(0) == page; });
        };
        EXPECT_TRUE(QTest::qWaitFor(shown, kPageOutcomeMs)) << id.toStdString();
    }

    // Waits until the Mail In preview's engine shows the page, or the notice in its place.
    bool waitShownOrNotice() {
        using Showing = platform::WebPageView::Showing;
        return QTest::qWaitFor(
            [&] {
                return w.Viewer2->showing() == Showing::Page ||
                       w.Viewer2->showing() == Showing::Notice;
            },
            kPageOutcomeMs);
    }
};

} // namespace

TEST_F(HostileMailPreviewOnWindow, APickupPreviewsTenThousandNestedTablesByItselfWithoutACrash) {
    const QString id =
        storeAsPickedUp(w, kMailbox, nestedTablesMail(), "deep", w.profileFolder() + "/work");
    ASSERT_FALSE(id.isEmpty());
    // The pickup's reload of Mail In, on screen, shows its newest row with no one clicking.
    w.show();
    QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
    w.ShowList("Mail In");
    ASSERT_TRUE(done.count() > 0 || done.wait(kPageOutcomeMs));
    EXPECT_EQ(w.Viewer2->locationUrl(), store::MessageBodyFile(w.profileFolder(), kMailbox, id));
    EXPECT_TRUE(waitShownOrNotice());
    const QString text = w.Viewer2->bodyText();
    EXPECT_TRUE(text.contains("level9999")) << "the page was shortened";
}

TEST_F(HostileMailPreviewOnWindow, APickupPreviewsSlowToLayOutPagesByItselfWithTheWindowAnswering) {
    const struct {
        const char* what;
        QByteArray body;
        QString textShown;
    } mails[] = {
        {"200,000 pictures", "<p>pictures</p><p>" + QByteArray("<img src=a>").repeated(200000),
         "pictures"},
        {"200,000 items of one list", "<ul>" + QByteArray("<li>item").repeated(200000), "item"},
        {"512 rows of rowspan cells",
         "<p>rows</p><table>" + QByteArray("<tr><td rowspan=65535>x</td></tr>").repeated(512),
         "rows"},
        {"a letter with 256,000 combining marks",
         "<p>marks</p><p>a" + QByteArray("\xCC\x81").repeated(256000), "marks"},
    };
    w.show();
    // The engine's first start has its watch in the page view's own tests; here the watch is on
    // what the pickup's pages cost, once the engine runs.
    {
        const QString id = store(htmlMail("small", "<p>small</p>"), "small");
        QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
        w.ShowList("Mail In");
        waitForPreviewOf(id, done);
        ASSERT_TRUE(waitShownOrNotice());
    }
    for (const auto& c : mails) {
        SCOPED_TRACE(c.what);
        const QString id = store(htmlMail("slow", c.body), c.what);
        // No row selected: the reload selects the newest and previews it.
        if (platform::controls::ListItem* selected = w.ListView2.selectedItem())
            selected->setSelected(false);
        QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
        StallWatch stalls;
        EngineWork took(*w.Viewer2);
        w.ShowList("Mail In");
        waitForPreviewOf(id, done);
        EXPECT_TRUE(waitShownOrNotice());
        EXPECT_LT(took.elapsedMs(), kEngineWorkMs) << "ms of the engine's work";
        EXPECT_LT(stalls.longest(), 1000) << "the window did not answer for that many ms";
        const QString text = w.Viewer2->bodyText();
        EXPECT_TRUE(text.contains(c.textShown)) << text.left(100).toStdString();
    }
}

TEST_F(HostileMailPreviewOnWindow, ASubjectOfAMillionCharactersOnScreenSlowsNoSelection) {
    const QString small = store(htmlMail("small", "<p>small</p>"), "small");
    const QByteArray subject(1000000, 's');
    const QString large = store(htmlMail(subject, "<p>large</p>"), "large");
    w.show();
    QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
    w.ShowList("Mail In");
    waitForPreviewOf(large, done);
    ASSERT_EQ(w.ListView2.count(), 2);
    platform::controls::ListItem* smallRow = w.ListView2.item(1);
    ASSERT_EQ(smallRow->tag(), small);
    // The row keeps the whole subject; its cell shows the start of it.
    EXPECT_EQ(w.ListView2.item(2)->subItem(4), QString::fromLatin1(subject));
    QTableView* tree = w.ListView2.view();
    const QString shown = tree->model()->index(1, 4).data().toString();
    EXPECT_TRUE(subject.startsWith(shown.toLatin1()));
    EXPECT_GE(shown.size(), 1000);
    EXPECT_LE(shown.size(), platform::controls::ListItem::kMaxShownChars);

    done.clear();
    StallWatch stalls;
    const QRect rowRect = tree->visualRect(tree->model()->index(0, 3));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rowRect.center());
    waitForPreviewOf(small, done);
    tree->viewport()->grab(); // both rows drawn again
    EXPECT_LT(stalls.longest(), 1000) << "the window did not answer for that many ms";
    EXPECT_EQ(w.ListView2.selectedItem(), smallRow);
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
