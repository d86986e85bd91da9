// The previews' page view: the contract of BrowserView.h, kept synchronous on a page the engine
// lays out in processes of its own, and what the view does when the engine cannot show a page.
#include "platform/page/WebPageView.h"
#include "tests/support/BrowserViewContract.h"
#include "tests/support/FakePrintService.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebPageWait.h"
#include "tests/support/WhenModalOpens.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

using namespace platform;
using namespace testing_support;

namespace {

QString writeRedImage(const TempFolder& folder, const QString& name) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = folder.file(name);
    image.save(path, "PNG");
    return path;
}

// A view on screen, as the previews are.
struct ShownView {
    ShownView() {
        view.widget()->resize(600, 400);
        view.widget()->show();
    }
    WebPageView view;
};

bool processAlive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// One letter followed by many combining marks: the renderer lays it out for minutes.
QByteArray markedLetter() {
    QByteArray page = "<p>a";
    for (int i = 0; i < 256000; ++i)
        page += "\xCC\x81";
    return page + "</p>";
}

// Prints each job to a PDF file named after it, with no dialog, as a print to a file does.
class PdfPrintService : public PrintService {
public:
    explicit PdfPrintService(const TempFolder& folder) : folder_(folder) {}
    using PrintService::print;
    bool print(const Job& job, bool) override {
        auto printer = std::make_shared<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfOf(job.name));
        return job.render && job.render(printer);
    }
    QString pdfOf(const QString& jobName) const { return folder_.file(jobName + ".pdf"); }
    bool printed(const QString& jobName) const {
        return readBytes(pdfOf(jobName)).trimmed().endsWith("%%EOF");
    }

private:
    const TempFolder& folder_;
};

} // namespace

TEST(WebPageView, ReportsTheAddressExactlyAsNavigatedAndTheEngineShowsThatPage) {
    ShownView shown;
    checkReportsAddressesAsNavigated(shown.view, [&](const QString& text) {
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shown.view.showing() == Showing::Page; }, kPageOutcomeMs));
        EXPECT_EQ(engineText(shown.view).trimmed(), text);
    });
}

// What the previews' completion handlers change (pictures by content id, the details block) is
// what the engine shows; a picture the page names itself does not show, even beside it.
TEST(WebPageView, TheEngineShowsThePageAsItsHandlersLeftIt) {
    TempFolder folder;
    const QString red = writeRedImage(folder, "id7 a #b% 41.png");
    writeRedImage(folder, "own picture.png");
    const QString page = folder.write(
        "id7.htm", "<p><img src='cid:one'><img src='cid:two'><img src='own%20picture.png'></p>"
                   "<p>Body text</p>");
    ShownView shown;
    WebPageView& view = shown.view;
    QObject::connect(&view, &BrowserView::documentComplete, [&] {
        ASSERT_EQ(view.imageCount(), 3);
        EXPECT_EQ(view.imageSource(0), "cid:one");
        view.setImageSource(0, red);
        view.setImageSource(7, red); // out of range: ignored
        view.insertAtBodyStart("-- Original Message --<br>From: a@b.example<BR>&nbsp;<BR>");
    });
    ASSERT_EQ(showPage(view, page), Showing::Page);
    EXPECT_EQ(view.imageSource(0), red);
    EXPECT_EQ(view.imageSource(1), "cid:two");
    EXPECT_TRUE(view.bodyText().startsWith("-- Original Message --\r\nFrom: a@b.example\r\n"));
    EXPECT_EQ(loadedPictureWidth(view, 0), 20);
    EXPECT_EQ(loadedPictureWidth(view, 1), 0);
    EXPECT_EQ(loadedPictureWidth(view, 2), 0);
    const QString text = engineText(view);
    EXPECT_TRUE(text.startsWith("-- Original Message --\nFrom: a@b.example")) << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith("Body text"));
}

// The stored page of a plain-text mail keeps its blanks as no-break spaces, so a long line has
// nowhere to break; the view still wraps it to the pane.
TEST(WebPageView, APlainTextMailWrapsToThePane) {
    TempFolder folder;
    QByteArray line;
    for (int i = 0; i < 5000; ++i)
        line += "x&nbsp;&nbsp;";
    const QByteArray stored = "<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=white><FONT "
                              "FACE=Courier size=2>\r\n" +
                              line + "<BR>\r\nlast line\r\n</PRE></BODY></HTML>\r\n";
    const QString page = folder.write("id1.htm", stored);
    ShownView shown;
    ASSERT_EQ(showPage(shown.view, page), Showing::Page);
    EXPECT_TRUE(
        engineAnswer(shown.view, "document.documentElement.scrollWidth <= window.innerWidth")
            .toBool());
    EXPECT_TRUE(engineText(shown.view).trimmed().endsWith("last line"));
    EXPECT_EQ(readBytes(page), stored);
}

TEST(WebPageView, PrintsThePageShownThroughThePrintService) {
    TempFolder folder;
    FakePrintService printer;
    ScopedService<PrintService> installed(printer);
    WebPageView view; // not on screen: printing starts the engine all the same
    QSignalSpy done(&view, &BrowserView::documentComplete);
    view.navigate(folder.write("id1.htm", "<p>Print me</p>"));
    ASSERT_TRUE(done.wait(kPageOutcomeMs));
    view.print();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].text, "Print me");
    EXPECT_EQ(printer.jobs[0].jobName, "id1.htm");
    EXPECT_TRUE(printer.jobs[0].askUser);
}

TEST(WebPageView, PrintsALongPageToThePdfFileChosenInThePrintDialog) {
    TempFolder folder;
    QByteArray html;
    for (int i = 1; i <= 400; ++i)
        html += "<p>Line " + QByteArray::number(i) + "</p>";
    const QString pdf = folder.file("printed.pdf");
    WebPageView view; // printed while hidden, as the print picture may be clicked at any time
    QSignalSpy done(&view, &BrowserView::documentComplete);
    view.navigate(folder.write("id1.htm", html));
    ASSERT_TRUE(done.wait(kPageOutcomeMs));
    whenModalOpens([&](QWidget* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* fileName = dialog->findChild<QLineEdit*>("filename");
        if (!printers || !fileName) {
            ADD_FAILURE() << "the print dialog has no print-to-file entry";
            return;
        }
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(pdf);
        qobject_cast<QDialog*>(dialog)->accept();
    });
    view.print();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readBytes(pdf).trimmed().endsWith("%%EOF"); },
                                kPageOutcomeMs));
    const QByteArray bytes = readBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.count("/Type /Page\n") + bytes.count("/Type /Page>>") +
                  bytes.count("/Type /Page "),
              1)
        << "a long page prints on more than one sheet";
}

// A renderer busy with a page for long holds neither the next page of its view nor the other
// view; left alone, the page is replaced by the notice, after its notifications as for any page.
TEST(WebPageView, ABusyRendererHoldsNothingAndItsPageEndsInTheNotice) {
    TempFolder folder;
    const QString busy = folder.write("busy.htm", markedLetter(256000));
    const QString small = folder.write("small.htm", "<p>Small page</p>");
    ShownView one;
    ShownView other;
    QSignalSpy completed(&one.view, &BrowserView::documentComplete);
    one.view.navigate(busy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return one.view.enginePage(); }, kPageOutcomeMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return one.view.enginePage()->renderProcessPid() > 0; },
                                kPageOutcomeMs));
    const qint64 busyRenderer = one.view.enginePage()->renderProcessPid();
    // Held by the busy renderer, a page would end in the notice.
    EXPECT_EQ(showPage(other.view, small), Showing::Page);
    EXPECT_EQ(showPage(one.view, small), Showing::Page);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processAlive(busyRenderer); }, kPageOutcomeMs))
        << "the busy renderer was left running";

    completed.clear();
    // The notice comes once the renderer has spent its budget, or at the clock's far bound.
    EXPECT_EQ(showPage(one.view, busy), Showing::Notice);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(one.view.noticeText().contains("could not be shown"));
    EXPECT_EQ(showPage(one.view, small), Showing::Page);
}

TEST(WebPageView, APageWhoseRendererEndsIsReplacedByTheNotice) {
    TempFolder folder;
    const QString page = folder.write("id1.htm", "<p>Shown</p>");
    ShownView shown;
    ASSERT_EQ(showPage(shown.view, page), Showing::Page);
    ASSERT_EQ(::kill(pid_t(shown.view.enginePage()->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown.view.showing() == Showing::Notice; }, kPageOutcomeMs));
    EXPECT_TRUE(shown.view.noticeText().contains("could not be shown"));
    EXPECT_EQ(showPage(shown.view, page), Showing::Page);
    EXPECT_EQ(engineText(shown.view).trimmed(), "Shown");
}

// A print asked while the page is still laid out waits for that page; when another page is
// navigated to first, the print is dropped, never made of the other page under the first's name.
TEST(WebPageView, APrintAskedWhileAPageLoadsPrintsThatPageOrNothing) {
    TempFolder folder;
    PdfPrintService printer(folder);
    ScopedService<PrintService> installed(printer);
    ShownView shown;
    QSignalSpy done(&shown.view, &BrowserView::documentComplete);
    shown.view.navigate(folder.write("busy.htm", markedLetter()));
    ASSERT_TRUE(done.wait(kPageOutcomeMs));
    shown.view.print();
    ASSERT_EQ(showPage(shown.view, folder.write("small.htm", "<p>Small page</p>")), Showing::Page);
    shown.view.print();
    // The engine prints one page after the other: the first would be done by now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printer.printed("small.htm"); }, kPageOutcomeMs));
    EXPECT_FALSE(QFileInfo::exists(printer.pdfOf("busy.htm")));
}

// The engine crashes when a print comes back to a page deleted under it: the page is kept until
// it has printed, also when another page is shown or the view itself goes meanwhile.
TEST(WebPageView, APagePrintingOutlivesTheNextPageAndItsView) {
    TempFolder folder;
    PdfPrintService printer(folder);
    ScopedService<PrintService> installed(printer);
    const QString page = folder.write("id1.htm", QByteArray("<p>Print me</p>").repeated(300));
    for (const bool viewGoes : {false, true}) {
        SCOPED_TRACE(viewGoes ? "the view goes" : "another page is shown");
        QFile::remove(printer.pdfOf("id1.htm"));
        auto shown = std::make_unique<ShownView>();
        ASSERT_EQ(showPage(shown->view, page), Showing::Page);
        const QPointer<QObject> printing = shown->view.enginePage();
        shown->view.print();
        if (viewGoes)
            shown.reset();
        else
            EXPECT_EQ(showPage(shown->view, folder.write("id2.htm", "<p>Next</p>")), Showing::Page);
        EXPECT_TRUE(QTest::qWaitFor([&] { return printer.printed("id1.htm"); }, kPageOutcomeMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return printing.isNull(); }, kPageOutcomeMs))
            << "the printed page was kept";
    }
}
