/*
 * Drives TextBrowserView through the BrowserView operations with small pages written to a
 * temporary folder. Loading is asynchronous: navigate() starts it and the reports arrive from the
 * event loop, so the tests wait for documentComplete before they look at text, images or the
 * document. Pictures are judged by whether a plain red image shows up in the widget. Network
 * access and printing are observed through a local listener and a fake print service.
 */
#include "platform/page/TextBrowserView.h"
#include "tests/support/BrowserViewContract.h"
#include "tests/support/ConnectionListener.h"
#include "tests/support/FakePrintService.h"
#include "tests/support/ShowsRed.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::ConnectionListener;
using testing_support::showsRed;
using testing_support::TempFolder;

namespace {

// Navigates and waits for the page's last notification.
void load(TextBrowserView& view, const QString& address) {
    // The spy has to be connected before the navigation starts, so that no report can be missed. A
    // failed ASSERT leaves only this helper, not the calling test, which goes on with whatever
    // page is shown.
    QSignalSpy done(&view, &BrowserView::documentComplete);
    view.navigate(address);
    ASSERT_TRUE(done.wait(testing_support::kBackstopMs)) << address.toStdString();
}

// The folder part of the name must exist already, because QImage::save creates none and its result
// is not checked here.
QString writeRedImage(const TempFolder& folder, const QString& name) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = folder.file(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

TEST(BrowserView, ReportsTheAddressExactlyAsNavigatedFromTheEventLoop) {
    TextBrowserView view;
    testing_support::checkReportsAddressesAsNavigated(view, [](const QString&) {});
}

TEST(BrowserView, ANewNavigationCancelsTheReportsOfTheOldOne) {
    TempFolder folder;
    const QString first = folder.write("first.htm", "<p>First</p>");
    const QString second = folder.write("second.htm", "<p>Second</p>");
    const QString third = folder.write("third.htm", "<p>Third</p>");
    TextBrowserView view;
    QStringList reports;
    QObject::connect(&view, &BrowserView::documentComplete,
                     [&](const QString& a) { reports << a; });

    // No event loop runs between the two navigations, so the first is replaced before it could
    // report anything. Only the second address may arrive.
    view.navigate(first);
    load(view, second);
    EXPECT_EQ(reports, QStringList({second}));

    // As the page converter does: its handler loads the next page.
    reports.clear();
    // Navigating from inside the handler replaces a page that has reported navigateComplete but
    // not yet documentComplete. That second report must then be dropped. The comparison with the
    // first address keeps the third page's own report from starting another navigation.
    const auto next =
        QObject::connect(&view, &BrowserView::navigateComplete, [&](const QString& a) {
            if (a == first) view.navigate(third);
        });
    view.navigate(first);
    // Connecting after navigate() is early enough here, because reports come only once the event
    // loop runs in wait().
    QSignalSpy done(&view, &BrowserView::documentComplete);
    ASSERT_TRUE(done.wait(testing_support::kBackstopMs));
    EXPECT_EQ(reports, QStringList({third}));
    EXPECT_EQ(view.bodyText(), "Third");
    QObject::disconnect(next);
}

TEST(BrowserView, BodyTextIsTheVisibleTextWithCrLf) {
    TempFolder folder;
    const QString page = folder.write(
        "page.htm",
        "<html><head><title>Title text</title><style>p { color: red }</style>"
        "<script>var hidden = 'script text';</script></head>"
        "<body><p>First paragraph</p><p>Line one<br>Line two</p>"
        "<p><img src='x.png'>After image<script>document.write('more script')</script></p>"
        "<table><tr><td>Cell</td></tr></table></body></html>");
    TextBrowserView view;
    load(view, page);
    const QString text = view.bodyText();
    // Paragraphs and <br> both turn into CR LF, and the image before "After image" leaves no trace
    // in the text.
    EXPECT_TRUE(text.startsWith("First paragraph\r\nLine one\r\nLine two\r\nAfter image"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Cell"));
    EXPECT_FALSE(text.contains("Title text"));
    EXPECT_FALSE(text.contains("script"));
    EXPECT_FALSE(text.contains("color"));
    // Qt's document text holds this character wherever an image stands, so it has to be taken out.
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    // Equal counts mean that every LF has its CR in front.
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));
}

TEST(BrowserView, PagesReadAsUtf8OrWindows1252) {
    TempFolder folder;
    TextBrowserView view;
    // The letter e is written as \x65 because a plain e after \x9F would be read as a further hex
    // digit of that escape. The same holds for \xDF in the second page.
    load(view, folder.write("utf8.htm", "<p>Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC</p>"));
    EXPECT_EQ(view.bodyText(), QString::fromUtf8("Grüße €"));
    load(view, folder.write("ansi.htm", "<p>Gr\xFC\xDF\x65 \x80</p>"));
    EXPECT_EQ(view.bodyText(), QString::fromUtf8("Grüße €"));
}

TEST(BrowserView, LoadsNothingFromTheNetwork) {
    TempFolder folder;
    ConnectionListener server;
    const QString remote = QString("http://127.0.0.1:%1/").arg(server.port());
    // The page tries a stylesheet, a background, an image with a full address and one that takes
    // its scheme from the page. The first arg() fills every %1, and the address it inserts holds
    // no percent sign that the second could mistake for a marker.
    const QString page = folder.write(
        "page.htm", QString("<html><head><link rel='stylesheet' href='%1style.css'></head>"
                            "<body background='%1bg.png'><img src='%1a.png' width=20 height=20>"
                            "<img src='//127.0.0.1:%2/b.png' width=20 height=20></body></html>")
                        .arg(remote)
                        .arg(server.port())
                        .toUtf8());
    TextBrowserView view;
    load(view, page);
    EXPECT_FALSE(showsRed(view.widget()));
    // Images that are not fetched still count and keep their source as written.
    EXPECT_EQ(view.imageCount(), 2);
    EXPECT_EQ(view.imageSource(0), remote + "a.png");
    // Asking for the resource directly must not reach the network either.
    EXPECT_TRUE(view.resourceBytes(QUrl(remote + "a.png")).isEmpty());
    EXPECT_FALSE(server.connected());
}

TEST(BrowserView, ResolvesCidImagesThroughItsResolver) {
    TempFolder folder;
    const QString red = writeRedImage(folder, "att1image.png");
    const QString page = folder.write("page.htm", "<p><img src='cid:part1.A@example'></p>");
    TextBrowserView view;
    QStringList asked;
    // The resolver receives the id without its "cid:" prefix and answers with a file path, or an
    // empty string for an id it does not know. It is set before the load so that the page's first
    // lookup finds it.
    view.setCidResolver([&](const QString& id) {
        asked << id;
        return id == "part1.A@example" ? red : QString();
    });
    load(view, page);
    EXPECT_EQ(view.imageSource(0), "cid:part1.A@example");
    EXPECT_TRUE(showsRed(view.widget()));
    EXPECT_TRUE(asked.contains("part1.A@example"));

    // The view is reused on purpose: the red image of the previous page must not linger when the
    // id has no file.
    load(view, folder.write("other.htm", "<p><img src='cid:unknown@example'></p>"));
    EXPECT_FALSE(showsRed(view.widget()));
}

TEST(BrowserView, ImagesInDocumentOrderShowTheFileTheySourceIsSetTo) {
    TempFolder folder;
    // The name holds a space, # and %, which mean something else in a URL. A path passed on
    // without proper conversion would be cut at the # or wrongly decoded.
    const QString red = writeRedImage(folder, "id7 a #b% 41.png");
    const QString page = folder.write(
        "page.htm", "<p><img src='cid:one'><img src='cid:one'></p>"
                    "<table><tr><td><img src='cid:two'></td></tr></table><img src='local.png'>");
    TextBrowserView view;
    load(view, page);
    ASSERT_EQ(view.imageCount(), 4);
    EXPECT_EQ(view.imageSource(0), "cid:one");
    EXPECT_EQ(view.imageSource(1), "cid:one");
    EXPECT_EQ(view.imageSource(2), "cid:two");
    EXPECT_EQ(view.imageSource(3), "local.png");
    // An index past the last image gives an empty string.
    EXPECT_EQ(view.imageSource(4), "");
    EXPECT_FALSE(showsRed(view.widget()));

    // Images are addressed by position. Number 0 has the same source as number 1 but must keep it.
    view.setImageSource(1, red);
    view.setImageSource(9, red); // out of range: ignored
    EXPECT_EQ(view.imageSource(0), "cid:one");
    EXPECT_EQ(view.imageSource(1), red);
    EXPECT_EQ(view.imageCount(), 4);
    EXPECT_TRUE(showsRed(view.widget()));
}

TEST(BrowserView, RelativeImagesComeFromThePagesFolder) {
    TempFolder folder;
    // The image is saved into this folder, which has to exist first.
    QDir().mkpath(folder.file("pages/pics"));
    writeRedImage(folder, "pages/pics/red image.png");
    TextBrowserView view;
    // The source is a relative URL, so %20 has to be decoded into the space of the file name and
    // the path taken from the page's folder.
    load(view, folder.write("pages/page.htm", "<img src='pics/red%20image.png'>"));
    EXPECT_TRUE(showsRed(view.widget()));
}

TEST(BrowserView, InsertsAFragmentAtTheStartOfTheBody) {
    TempFolder folder;
    TextBrowserView view;
    load(view, folder.write("page.htm", "<html><body><p>Body text</p></body></html>"));
    // The line break after <BR> is only white space in HTML and must not add a line of its own.
    view.insertAtBodyStart("-- Original Message --<br>Date: today<BR>\r\n&nbsp;<BR>");
    EXPECT_TRUE(view.bodyText().startsWith("-- Original Message --\r\nDate: today\r\n"))
        << view.bodyText().toStdString();
    EXPECT_TRUE(view.bodyText().endsWith("Body text"));
}

// The page's first element keeps its own look: the fragment stands before it, not inside it.
TEST(BrowserView, TheInsertedFragmentLeavesThePagesFirstElementAsItWas) {
    const struct {
        const char* name;
        QByteArray body;
        QString firstText;
        // Tells whether the block still has the look its element gave it. For the list this means
        // exactly two items: a fragment that slipped into the list would raise the count or take
        // the first item's place.
        std::function<bool(const QTextBlock&)> keeps;
    } cases[] = {
        {"list", "<ul><li>Item</li><li>Two</li></ul>", "Item",
         [](const QTextBlock& b) { return b.textList() && b.textList()->count() == 2; }},
        {"heading", "<h1>Head</h1><p>Text</p>", "Head",
         [](const QTextBlock& b) { return b.blockFormat().headingLevel() == 1; }},
        {"centred", "<p align='center'>Middle</p>", "Middle",
         [](const QTextBlock& b) { return b.blockFormat().alignment() & Qt::AlignHCenter; }},
        {"table", "<table><tr><td>Cell</td></tr></table>", "Cell",
         [](const QTextBlock& b) { return QTextCursor(b).currentTable() != nullptr; }},
        {"plain", "plain text", "plain text", [](const QTextBlock&) { return true; }},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextBrowserView view;
        load(view,
             folder.write(QString(c.name) + ".htm", "<html><body>" + c.body + "</body></html>"));
        view.insertAtBodyStart("-- Original Message --<br>From: a<BR>&nbsp;<BR>");
        EXPECT_TRUE(view.bodyText().startsWith("-- Original Message --\r\nFrom: a\r\n"))
            << view.bodyText().toStdString();
        // The first block now belongs to the fragment. It must not have picked up the list,
        // heading level or centring of the element it was put before.
        const QTextBlock lead = view.widget()->document()->begin();
        EXPECT_EQ(lead.textList(), nullptr);
        EXPECT_EQ(lead.blockFormat().headingLevel(), 0);
        EXPECT_FALSE(lead.blockFormat().alignment() & Qt::AlignHCenter);
        // The search runs from the top and ignores case, so these texts must not occur in the
        // fragment. Without a match the cursor is null and its block invalid, which the ASSERT
        // catches.
        const QTextBlock first = view.widget()->document()->find(c.firstText).block();
        ASSERT_TRUE(first.isValid());
        EXPECT_EQ(first.text(), c.firstText);
        EXPECT_TRUE(c.keeps(first));
    }
}

TEST(BrowserView, PrintsThePageThroughThePrintService) {
    TempFolder folder;
    testing_support::FakePrintService printer;
    ScopedService<PrintService> installed(printer);
    TextBrowserView view;
    load(view, folder.write("id1.htm", "<p>Print me</p>"));
    view.print();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].text, "Print me");
    // The job is named after the page's file, without its folder.
    EXPECT_EQ(printer.jobs[0].jobName, "id1.htm");
    EXPECT_TRUE(printer.jobs[0].askUser);
}

TEST(BrowserView, SilentAndVisibleAreTheViewsOwnFlags) {
    QWidget window;
    TextBrowserView view(&window);
    // The window is never shown, so a plain widget visibility check would give false here. The
    // view answers with its own flag.
    EXPECT_TRUE(view.isVisible()); // shown with its window
    view.setVisible(false);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.silent());
    view.setSilent(true);
    EXPECT_TRUE(view.silent());
}
