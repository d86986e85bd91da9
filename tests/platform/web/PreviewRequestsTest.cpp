// A received page that reaches for the outside every way a page can: in the preview nothing
// connects anywhere, nothing but the message's own files is read, nothing navigates the view
// away, and the message's own picture by content id still shows.
#include "platform/FileSystem.h"
#include "platform/WebPageView.h"
#include "tests/support/ConnectionListener.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebPageWait.h"

#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// The real file system, noting every file the view reads.
class ReadLog : public RealFileSystem {
public:
    std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override {
        // Noted before the read, so that a file that is missing or refused is still on record as
        // asked for.
        asked << path;
        return RealFileSystem::readRegularFile(path, maxBytes);
    }
    QStringList asked;
};

QByteArray outsideEveryWay(int port) {
    // Every remote address in the page leads to this one local port, so a single listener notices
    // whichever of them is followed.
    const QByteArray at = "http://127.0.0.1:" + QByteArray::number(port);
    return "<html><head>"
           "<meta http-equiv=refresh content='0; url=" +
           at +
           "/refresh'>"
           "<base href='" +
           at +
           "/base/'>"
           "<link rel=stylesheet href='" +
           at +
           "/sheet.css'>"
           "<link rel=prefetch href='" +
           at +
           "/prefetch'>"
           "<link rel=preconnect href='" +
           at +
           "'>"
           "<link rel=dns-prefetch href='" +
           at +
           "'>"
           "<link rel=preload as=image href='" +
           at +
           "/preload.png'>"
           "<style>@import url(" +
           at +
           "/import.css);"
           "@font-face { font-family: remote; src: url(" +
           at +
           "/font.woff); }"
           "body { font-family: remote; background: url(" +
           at +
           "/bg.png); }</style>"
           "</head><body>"
           "<p><img id=own src='cid:own@example' width=20 height=20></p>"
           "<img src='" +
           at + "/pixel.png'><img src='//127.0.0.1:" + QByteArray::number(port) +
           "/scheme-relative.png'><img src='relative-to-base.png'>"
           "<img src='file:///etc/passwd'><img src='/etc/hostname'><img src='../outside.png'>"
           "<iframe src='" +
           at + "/frame'></iframe><object data='" + at +
           "/object'></object>"
           "<form action='" +
           at +
           "/form' method=post><input name=q value=x>"
           "<input id=send type=submit value=Send></form>"
           "<p><a id=link href='" +
           at +
           "/link'>A link to click</a> "
           "<a href='javascript:location=\"" +
           at +
           "/js\"'>A script link</a></p>"
           "<p>The last line</p></body></html>";
}

// Clicks the middle of the element `id` of the page as a user's mouse would.
void clickElement(WebPageView& view, QWebEngineView* engineView, const QString& id) {
    // The page itself reports the centre of the element, relative to the visible area, which
    // matches widget coordinates as long as the page is not zoomed.
    const QVariantList box =
        engineAnswer(view,
                     QString("(function(){var r=document.getElementById('%1')"
                             ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                         .arg(id))
            .toList();
    // In a helper a failed ASSERT leaves only the helper, so the test goes on, but is marked as
    // failed.
    ASSERT_EQ(box.size(), 2);
    // The engine draws in an inner widget, which also takes the input. A click sent to the outer
    // view might never reach the page.
    QWidget* target = engineView->focusProxy() ? engineView->focusProxy() : engineView;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
}

} // namespace

TEST(PreviewRequests, APageThatReachesOutEveryWayShowsItsOwnPictureAndNothingElse) {
    TempFolder folder;
    QDir().mkpath(folder.file("mailbox"));
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A real picture one level above the page. Without it, "../outside.png" would fail to load
    // simply because nothing was there.
    ASSERT_TRUE(red.save(folder.file("outside.png")));
    ASSERT_TRUE(red.save(folder.file("mailbox/m1own.png")));
    ConnectionListener server;
    const QString page = folder.write("mailbox/m1.htm", outsideEveryWay(server.port()));
    ReadLog reads;
    // Set up before the view exists, so the first read of the page is noted too. It is destroyed
    // after the view, as locals go in reverse order.
    ScopedService<FileSystem> readLog{reads};

    WebPageView view;
    view.setCidResolver([&](const QString& id) {
        return id == "own@example" ? folder.file("mailbox/m1own.png") : QString();
    });
    // The page needs a size and a visible window, so that its elements have places where they can
    // be clicked.
    view.widget()->resize(700, 500);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page);
    // Kept for comparison at the end: a refresh, a click or the drop that moved the view would
    // change it.
    const QUrl shownAt = view.enginePage()->url();
    // The picture by content id is the first image in the page, and 20 is its true width. This
    // shows that images load at all, so the zeros below mean blocked and not broken.
    EXPECT_EQ(loadedPictureWidth(view, 0), 20) << "the message's own picture";
    for (int i = 1; i < view.imageCount(); ++i)
        EXPECT_EQ(loadedPictureWidth(view, i), 0) << view.imageSource(i).toStdString();

    auto* engineView = view.widget()->findChild<QWebEngineView*>();
    ASSERT_TRUE(engineView);
    clickElement(view, engineView, "link");
    clickElement(view, engineView, "send");
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile("/etc/passwd")});
    QWidget* target = engineView->focusProxy() ? engineView->focusProxy() : engineView;
    // A drop is preceded by a drag entering the widget, so both events are sent in that order, as
    // the window system would.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);

    // Whatever the clicks and the drop started has come back once the engine answers again.
    EXPECT_TRUE(engineText(view).trimmed().endsWith("The last line"));
    EXPECT_EQ(view.showing(), Showing::Page);
    // Together with the state above this shows that neither the link, the form, the refresh nor
    // the dropped file replaced the page.
    EXPECT_EQ(view.enginePage()->url(), shownAt);
    // A bare connection is enough to fail this, which matters for preconnect, as it opens one
    // without asking for anything.
    EXPECT_FALSE(server.connected()) << "something connected to the listener";
    // Canonical paths resolve ".." and symbolic links, so a path cannot merely look as if it were
    // inside. The closing slash keeps out a neighbour whose name starts with "mailbox".
    const QString own = QFileInfo(folder.file("mailbox")).canonicalFilePath() + "/";
    for (const QString& path : reads.asked) {
        // A file that does not exist has an empty canonical path, so even a fruitless attempt to
        // read one fails here.
        EXPECT_TRUE(QFileInfo(path).canonicalFilePath().startsWith(own))
            << "read " << path.toStdString();
    }
}
