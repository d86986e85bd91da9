// A received message's page, read by the hidden page-to-text converter's view and shown in the
// composer's editor, as a hostile sender would write it (the previews show pages in the page
// engine: tests/platform/page): it names files of the machine, devices and FIFOs for its pictures,
// nests tables ten thousand deep, or is one line of 20 MB. It may show its own stored pictures and
// nothing else, and it must never crash or hold the window.
#include "platform/FileSystem.h"
#include "platform/editor/BoundedPage.h"
#include "platform/editor/TextEditHtmlEditor.h"
#include "platform/page/PageResources.h"
#include "platform/page/TextBrowserView.h"
#include "tests/support/CpuStopwatch.h"
#include "tests/support/HeldStopwatch.h"
#include "tests/support/ShowsRed.h"
#include "tests/support/StallWatch.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;
using testing_support::CpuStopwatch;
using testing_support::HeldStopwatch;
using testing_support::kBackstopMs;
using testing_support::showsRed;
using testing_support::StallWatch;
using testing_support::TempFolder;

namespace {

// The real file system, noting every read a page's loading asks for and what it got.
class ReadLog : public RealFileSystem {
public:
    std::optional<QByteArray> readFile(const QString& path) override {
        asked << path;
        return RealFileSystem::readFile(path);
    }
    bool readBlocks(const QString& path, const std::function<void(QByteArrayView)>& take) override {
        asked << path;
        return RealFileSystem::readBlocks(path, take);
    }
    std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override {
        asked << path;
        auto bytes = RealFileSystem::readRegularFile(path, maxBytes);
        if (bytes) {
            served << path;
            servedBytes += bytes->size();
        }
        return bytes;
    }
    QStringList asked;
    QStringList served;
    qint64 servedBytes = 0;
};

// The page on screen, in the preview or in the composer's editor.
struct Shown {
    virtual ~Shown() = default;
    virtual void load(const QString& page) = 0;
    virtual QWidget* widget() = 0;
    virtual QString text() = 0;
    // Whether the user learns that the page was shortened.
    virtual bool saysShortened() = 0;
};

struct InConverter : Shown {
    TextBrowserView view;
    void load(const QString& page) override {
        QSignalSpy done(&view, &BrowserView::documentComplete);
        view.navigate(page);
        ASSERT_TRUE(done.wait(kBackstopMs));
    }
    QWidget* widget() override { return view.widget(); }
    QString text() override { return view.bodyText(); }
    bool saysShortened() override { return text().contains(shortenedNote()); }
};

struct InEditor : Shown {
    TextEditHtmlEditor editor;
    void load(const QString& page) override {
        QSignalSpy done(&editor, &HtmlEditor::documentComplete);
        editor.loadDocument(page);
        ASSERT_TRUE(done.wait(kBackstopMs));
    }
    QWidget* widget() override { return editor.widget(); }
    QString text() override { return editor.bodyText(); }
    // What is edited is sent: the note stays out of the page, and the composer tells it.
    bool saysShortened() override {
        return editor.pageShortened() && !text().contains(shortenedNote());
    }
};

void writeRedPicture(const QString& path) {
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
}

class HostileMailPreview : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The message m1 in its mailbox folder; the user's own red picture beside that folder.
        QDir().mkpath(root.file("mailbox"));
        writeRedPicture(root.file("secret.png"));
        writeRedPicture(root.file("mailbox/m1own.png"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(root.file("mailbox/m1fifo.png")), 0600), 0);
        ASSERT_TRUE(QFile::link(root.file("secret.png"), root.file("mailbox/m1link.png")));
        QFile big(root.file("mailbox/m1big.png"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(PageResources::kMaxFileBytes + 1));
        if (GetParam())
            shown = std::make_unique<InEditor>();
        else
            shown = std::make_unique<InConverter>();
    }

    QString page(const QByteArray& html) const { return root.write("mailbox/m1.htm", html); }

    // Shows `html`, laid out and drawn, and returns the CPU time in ms that took: the test's
    // process does all of it, on the window's thread and on those that read the page.
    qint64 show(const QByteArray& html) { return showFile(page(html)); }
    qint64 showFile(const QString& path) {
        CpuStopwatch worked;
        shown->load(path);
        shown->widget()->resize(600, 400);
        shown->widget()->grab();
        return worked.elapsedMs();
    }

    TempFolder root;
    ReadLog reads;
    ScopedService<FileSystem> readLog{reads};
    std::unique_ptr<Shown> shown;
};

} // namespace

TEST_P(HostileMailPreview, LoadsOnlyTheMessagesOwnFilesOfABoundedSize) {
    const QString outside = root.file("secret.png");
    const QStringList sources = {
        "/dev/zero",
        "file:///dev/zero",
        "/etc/passwd",
        outside,
        QUrl::fromLocalFile(outside).toString(),
        "../secret.png",
        "../mailbox/../secret.png",
        "m1link.png", // a link in the folder that leads out of it
        "m1fifo.png",
        "m1big.png",
    };
    QByteArray html = "<html><head><link rel=stylesheet href='/etc/passwd'></head>"
                      "<body background='../secret.png'>";
    for (const QString& source : sources)
        html += "<p><img src='" + source.toUtf8() + "' width=40 height=40></p>";
    html += "</body></html>";
    // A FIFO or a device holds a reader without using a CPU: the window's thread's held time
    // counts that wait.
    HeldStopwatch took;
    took.start();
    show(html);
    EXPECT_LT(took.elapsedMs(), 20000) << "a FIFO or a device held the window";

    EXPECT_FALSE(showsRed(shown->widget())) << "a picture from outside the message showed";
    const QString folder = QFileInfo(root.file("mailbox")).canonicalFilePath() + "/";
    for (const QString& path : reads.asked) {
        if (path.endsWith("/m1.htm")) continue;
        EXPECT_TRUE(QFileInfo(path).canonicalFilePath().startsWith(folder))
            << "opened " << path.toStdString();
    }
    EXPECT_TRUE(reads.served.isEmpty()) << reads.served.join(", ").toStdString();

    // The message's own picture, named as its stored file, still shows.
    show("<p><img src='m1own.png'></p>");
    EXPECT_TRUE(showsRed(shown->widget()));
}

TEST_P(HostileMailPreview, ManyNamesForOneFileLoadABoundedAmount) {
    const QByteArray fill(PageResources::kMaxFileBytes / 2, 'x');
    root.write("mailbox/m1half.png", fill);
    QByteArray html;
    for (int i = 0; i < 100; ++i)
        html += "<img src='./m1half.png?" + QByteArray::number(i) + "' width=4 height=4>";
    show(html);
    EXPECT_GT(reads.servedBytes, 0);
    EXPECT_LE(reads.servedBytes, PageResources::kMaxPageBytes);
}

TEST_P(HostileMailPreview, PagesBeyondTheEnginesBoundsShowShortenedAndKeepTheWindowAnswering) {
    const struct {
        const char* what;
        std::function<QByteArray()> html;
        QString textShown; // some of the page's own text that is still there
    } pages[] = {
        {"10,000 nested tables",
         [] {
             QByteArray html = "<p>before</p>";
             for (int i = 0; i < 10000; ++i)
                 html += "<table><tr><td>cell" + QByteArray::number(i) + " ";
             return html;
         },
         "cell10"}, // the first level that shows as plain text
        {"a line of 20 MB",
         [] {
             QByteArray html = "<p>start ";
             html += QByteArray(20 * 1024 * 1024, 'w');
             return html;
         },
         "start"},
        {"20 MB of words on one line",
         [] {
             QByteArray html = "<p>start ";
             while (html.size() < 20 * 1024 * 1024)
                 html += "word ";
             return html;
         },
         "start word word"},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.what);
        // The window's loop runs again soon after the page is up: posted before the load, the
        // tick runs as soon as the thread is free again.
        bool ticked = false;
        QTimer::singleShot(0, [&] { ticked = true; });
        const qint64 worked = show(c.html());
        EXPECT_LT(worked, 15000) << "the page took " << worked << " ms of CPU time";
        HeldStopwatch untilTicked;
        untilTicked.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }, kBackstopMs));
        EXPECT_LT(untilTicked.elapsedMs(), 5000);
        const QString text = shown->text();
        // The editor takes a smaller form of the page when the first misses its deadline on a
        // busy machine: the start of the page is what every form keeps.
        const QString kept = GetParam() ? c.textShown.left(5) : c.textShown;
        EXPECT_TRUE(text.contains(kept)) << text.left(200).toStdString();
        EXPECT_TRUE(shown->saysShortened());
    }
}

// Pictures in one paragraph and items of one list cost the engine more for each before them: a
// page of many is shown shortened, soon, and the window answers all the while.
TEST_P(HostileMailPreview, PagesOfManyPicturesOrListItemsShowSoonAndKeepTheWindowAnswering) {
    const struct {
        const char* what;
        QByteArray heading;
        QByteArray body;
    } pages[] = {
        {"39,000 pictures", "Pictures", QByteArray("<img src=a>").repeated(39000)},
        {"200,000 pictures", "Pictures", QByteArray("<img src=a>").repeated(200000)},
        {"200,000 pictures between blanks", "Pictures",
         QByteArray("<img src=a> ").repeated(200000)},
        {"40,000 items of one list", "Items", "<ul>" + QByteArray("<li>item").repeated(40000)},
        {"200,000 items of one list", "Items", "<ol>" + QByteArray("<li>item").repeated(200000)},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.what);
        const QString file = page("<h1>" + c.heading + "</h1>" + c.body);
        StallWatch stalls;
        const qint64 shownIn = showFile(file);
        // All of it laid out and drawn: the end of the page scrolled into sight.
        auto* area = qobject_cast<QAbstractScrollArea*>(shown->widget());
        ASSERT_TRUE(area);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        shown->widget()->grab();
        // The heaviest of these takes 2 to 2.5 s of CPU time on a quiet machine, and more beside
        // many busy processes; one laid out whole, each picture going over its paragraph again,
        // takes minutes (200,000 pictures between blanks: over 75 s in the editor, over 400 s in
        // the converter).
        EXPECT_LT(shownIn, 7500) << "ms of CPU time";
        EXPECT_LT(stalls.longest(), 1000) << "the window did not answer for that many ms";
        const QString text = shown->text();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.heading))) << text.left(80).toStdString();
        EXPECT_TRUE(shown->saysShortened());
    }
}

INSTANTIATE_TEST_SUITE_P(ConverterAndEditor, HostileMailPreview, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Editor" : "Converter"; });
