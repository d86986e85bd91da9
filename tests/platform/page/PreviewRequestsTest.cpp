// A received page that reaches for the outside every way a page can: in the preview nothing
// connects anywhere, nothing but the message's own files is read, nothing navigates the view
// away, and the message's own picture by content id still shows.
#include "platform/FileSystem.h"
#include "platform/page/WebPageView.h"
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
        asked << path;
        return RealFileSystem::readRegularFile(path, maxBytes);
    }
    QStringList asked;
};

QByteArray outsideEveryWay(int port) {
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

// A red picture of 20 by 20 pixels saved as `name` in `folder`; its path.
QString redSquare(const TempFolder& folder, const QString& name) {
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = folder.file(name);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(red.save(path));
    return path;
}

// Clicks the middle of the element `id` of the page as a user's mouse would.
void clickElement(WebPageView& view, QWebEngineView* engineView, const QString& id) {
    const QVariantList box =
        engineAnswer(view,
                     QString("(function(){var r=document.getElementById('%1')"
                             ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                         .arg(id))
            .toList();
    ASSERT_EQ(box.size(), 2);
    QWidget* target = engineView->focusProxy() ? engineView->focusProxy() : engineView;
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
}

} // namespace

TEST(PreviewRequests, APageThatReachesOutEveryWayShowsItsOwnPictureAndNothingElse) {
    TempFolder folder;
    redSquare(folder, "outside.png");
    redSquare(folder, "mailbox/m1own.png");
    ConnectionListener server;
    const QString page = folder.write("mailbox/m1.htm", outsideEveryWay(server.port()));
    ReadLog reads;
    ScopedService<FileSystem> readLog{reads};

    WebPageView view;
    view.setCidResolver([&](const QString& id) {
        return id == "own@example" ? folder.file("mailbox/m1own.png") : QString();
    });
    view.widget()->resize(700, 500);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page);
    const QUrl shownAt = view.enginePage()->url();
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
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);

    // Whatever the clicks and the drop started has come back once the engine answers again.
    EXPECT_TRUE(engineText(view).trimmed().endsWith("The last line"));
    EXPECT_EQ(view.showing(), Showing::Page);
    EXPECT_EQ(view.enginePage()->url(), shownAt);
    EXPECT_FALSE(server.connected()) << "something connected to the listener";
    const QString own = QFileInfo(folder.file("mailbox")).canonicalFilePath() + "/";
    for (const QString& path : reads.asked) {
        EXPECT_TRUE(QFileInfo(path).canonicalFilePath().startsWith(own))
            << "read " << path.toStdString();
    }
}

namespace {

// Every form in which a page can name the file `path` for the program's scheme: as a picture, a
// style sheet, an import and a background, by a relative or a full name, as a "file:" address
// and as the scheme's own address of a picture, for the first hand-overs of a view.
QByteArray namingEveryWay(const QString& path) {
    const QByteArray full = path.toUtf8();
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const QByteArray encoded = QUrl::toPercentEncoding(QUrl::fromLocalFile(path).toString());
    QByteArray forms = "<img src='" + name + "'><img src='" + full + "'><img src='file://" + full +
                       "'><link rel=stylesheet href='" + name + "'><link rel=stylesheet href='" +
                       full + "'><style>@import url(" + name + "); @import url('file://" + full +
                       "');</style><div style=\"background: url('" + name + "')\">x</div>";
    for (int push = 1; push <= 3; ++push)
        forms += "<img src='/" + QByteArray::number(push) + "/?src=" + encoded + "'>";
    return forms;
}

} // namespace

// All messages of a mailbox share its folder. A message's page gets its own pictures (those its
// content ids lead to) and nothing else there: not another message's picture (that of "m12",
// whose id starts with this one's "m1"), page or header file, nor the mailbox's server settings.
TEST(PreviewRequests, APageGetsNoFileOfAnotherMessageOrOfItsMailboxByAnyForm) {
    TempFolder folder;
    const QString own = redSquare(folder, "mailbox/m1own.png");
    const QString shown = redSquare(folder, "mailbox/m1shown.png");
    const QStringList others{folder.write("mailbox/m12bank.png", readBytes(own)),
                             folder.write("mailbox/m12.htm", "<p>the bank's page</p>"),
                             folder.write("mailbox/m12.hre", "--- MESSAGE HEADER ---"),
                             folder.write("mailbox/comms.mhd", "pop.example,anna,secret")};
    QByteArray html = "<p><img src='cid:own@example'><img src='cid:shown@example'>"
                      "<img src='cid:bank@example'></p>";
    for (const QString& other : others)
        html += namingEveryWay(other);
    const QString page = folder.write("mailbox/m1.htm", html + "<p>The last line</p>");
    ReadLog reads;
    ScopedService<FileSystem> readLog{reads};

    WebPageView view;
    // The content ids as the program knows them: this message's own, by its resolver and by the
    // preview's pointing of its pictures; the bank's picture is another message's.
    view.setCidResolver([&](const QString& id) { return id == "own@example" ? own : QString(); });
    QObject::connect(&view, &BrowserView::documentComplete, [&] { view.setImageSource(1, shown); });
    view.widget()->resize(700, 500);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page);
    EXPECT_EQ(loadedPictureWidth(view, 0), 20) << "the message's own picture by its content id";
    EXPECT_EQ(loadedPictureWidth(view, 1), 20) << "the picture the preview pointed at";
    for (int i = 2; i < view.imageCount(); ++i)
        EXPECT_EQ(loadedPictureWidth(view, i), 0) << view.imageSource(i).toStdString();
    EXPECT_TRUE(engineText(view).trimmed().endsWith("The last line"));
    for (const QString& path : reads.asked) {
        const QString name = QFileInfo(path).fileName();
        EXPECT_TRUE(name == "m1own.png" || name == "m1shown.png") << "read " << path.toStdString();
    }
}
