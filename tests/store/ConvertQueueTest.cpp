/*
 * These tests drive the page-to-text queue through QueueHtmlToText and then check the files it
 * leaves, the bConverting flag and the queue list. Conversion runs inside the outermost call, so
 * results can be read as soon as it returns. A ScopedService puts a local converter, file system
 * or queue in place for one test; the object it refers to is declared before it and so outlives
 * it. The callback of WatchedConverter is the way in for queueing more pages while one is being
 * converted.
 */
#include "platform/page/HtmlText.h"
#include "store/HtmlToText.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace store;
using platform::ScopedService;
using testing_support::TempFolder;

namespace {

// The real converter, which also records the pages it reads and can act while it reads one,
// as window events could while a page loads.
class WatchedConverter : public platform::LibXmlHtmlTextConverter {
public:
    QStringList read;
    std::function<void(const QString&)> whileReading;
    // The path is recorded before the callback runs, so pages queued from the callback come later
    // in the list than the page being read. The text itself still comes from the real converter.
    std::optional<QString> pageText(const QString& path) override {
        read.append(path);
        if (whileReading) whileReading(path);
        return LibXmlHtmlTextConverter::pageText(path);
    }
};

} // namespace

TEST(ConvertQueue, PagesQueuedBackToBackBothGetTheirText) {
    TempFolder dir;
    const QString first = dir.write("Box/1fwx1.htm", "<p>First</p><p>page</p>");
    const QString second = dir.write("Box/aax2.htm", "Re: 'Hello'\r\nsecond line");
    PageToText queue;
    // This test goes through pageToText(), so its own queue has to be installed as the service
    // first. The other tests call their queue object directly.
    ScopedService<PageToText> useQueue(queue);

    pageToText().QueueHtmlToText(first);
    // Synchronous: the text is there before the call returns.
    EXPECT_EQ(dir.read("Box/1fwx1.txt"), "First\r\n\r\npage\r\n");
    pageToText().QueueHtmlToText(second);
    EXPECT_EQ(dir.read("Box/aax2.txt"), "Re: 'Hello' second line\r\n");

    // The page is replaced by a Courier page of its own text: each line end becomes a BR, so the
    // blank line between the two paragraphs gives two of them.
    EXPECT_EQ(dir.read("Box/1fwx1.htm"),
              "<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=white><FONT FACE=Courier size=2>"
              "\r\nFirst<BR>\r\n<BR>\r\npage</FONT></BODY></HTML>\r\n");
    EXPECT_FALSE(queue.bConverting());
    EXPECT_TRUE(queue.HtmlToTextQueue().isEmpty());
}

TEST(ConvertQueue, PageQueuedDuringAConversionWaitsItsTurn) {
    TempFolder dir;
    const QString first = dir.write("1.htm", "one");
    const QString second = dir.write("2.htm", "two");
    const QString third = dir.write("3.htm", "three");
    PageToText queue;
    WatchedConverter converter;
    ScopedService<platform::HtmlTextConverter> useConverter(converter);
    converter.whileReading = [&](const QString& path) {
        EXPECT_TRUE(queue.bConverting());
        // Without this guard the second and third page would queue more pages again when their own
        // turn comes.
        if (path != first) return;
        queue.QueueHtmlToText(second);
        queue.ConvertNextQueuedHtml(); // changes nothing while a conversion runs
        queue.QueueHtmlToText(third);
        // The page being converted stays at the head of the list until its turn ends, hence three
        // names and not two.
        EXPECT_EQ(queue.HtmlToTextQueue(), (QStringList{first, second, third}));
    };

    // One call converts all three pages: those queued from the callback are worked off before it
    // returns.
    queue.QueueHtmlToText(first);

    EXPECT_EQ(converter.read, (QStringList{first, second, third}));
    EXPECT_EQ(dir.read("1.txt"), "one\r\n");
    EXPECT_EQ(dir.read("2.txt"), "two\r\n");
    EXPECT_EQ(dir.read("3.txt"), "three\r\n");
    EXPECT_FALSE(queue.bConverting());
    EXPECT_TRUE(queue.HtmlToTextQueue().isEmpty());
}

TEST(ConvertQueue, PageWithoutTextEndsItsTurn) {
    TempFolder dir;
    const QByteArray blank = "<html><script>var x;</script><img src=a.gif></html>";
    const QString empty = dir.write("1.htm", blank);
    const QString next = dir.write("2.htm", "<p>next</p>");
    PageToText queue;

    queue.QueueHtmlToText(empty);
    EXPECT_FALSE(queue.bConverting());
    queue.QueueHtmlToText(next);

    EXPECT_EQ(dir.read("1.txt"), "\r\n") << "an empty text goes out as an empty body";
    // The page keeps its bytes and is not replaced by an empty Courier page.
    EXPECT_EQ(dir.read("1.htm"), blank);
    EXPECT_EQ(dir.read("2.txt"), "next\r\n");
    EXPECT_FALSE(queue.bConverting());
    EXPECT_TRUE(queue.HtmlToTextQueue().isEmpty());
}

TEST(ConvertQueue, MissingOrUnreadablePagesAreSkipped) {
    TempFolder dir;
    const QString page = dir.write("2.htm", "<p>there</p>");
    const QString unreadable = dir.write("3.htm", "<p>locked</p>");
    PageToText queue;
    WatchedConverter converter;
    ScopedService<platform::HtmlTextConverter> useConverter(converter);
    testing_support::FaultyFileSystem fs;
    // The file exists but cannot be read, so unlike a missing page it does reach the converter.
    fs.failOn(testing_support::FsOp::Read, "3.htm");
    ScopedService<platform::FileSystem> useFs(fs);

    queue.QueueHtmlToText(dir.file("1.htm"));
    EXPECT_TRUE(converter.read.isEmpty()) << "a missing page is never loaded";
    EXPECT_TRUE(queue.HtmlToTextQueue().isEmpty());

    // Both pages are queued while 2.htm is being read. The missing one must drop out without
    // holding up the unreadable one behind it.
    converter.whileReading = [&](const QString& path) {
        if (path == page) queue.QueueHtmlToText(dir.file("missing.htm"));
        if (path == page) queue.QueueHtmlToText(unreadable);
    };
    queue.QueueHtmlToText(page);
    EXPECT_EQ(converter.read, (QStringList{page, unreadable}));
    EXPECT_EQ(dir.read("2.txt"), "there\r\n");
    EXPECT_FALSE(QFile::exists(dir.file("3.txt")));
    EXPECT_EQ(dir.read("3.htm"), "<p>locked</p>");
    EXPECT_FALSE(queue.bConverting());
    EXPECT_TRUE(queue.HtmlToTextQueue().isEmpty());
}
