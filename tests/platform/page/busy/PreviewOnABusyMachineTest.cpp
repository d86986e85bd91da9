// The preview on a machine whose every core the test has is busy (four processes that only
// compute for each, beside the test): ordinary pages show whole, however long the clock runs while
// their renderer waits for a CPU, also right after a heavy page that was given up for them; a page
// whose renderer works past its budget before it is drawn still gives way to the notice, and a
// page drawn stays, whatever its renderer does after.
#include "platform/page/WebPageView.h"
#include "tests/support/CpuLoad.h"
#include "tests/support/CpuStopwatch.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebPageWait.h"

#include <QWebEnginePage>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

const NamedPage kOrdinaryPages[] = {
    {"LetterOf2MBInShortParagraphs",
     [] {
         QByteArray html;
         for (int i = 0; html.size() < 2100 * 1024; ++i)
             html += "<p>Line " + QByteArray::number(i) + " of the letter.</p>\r\n";
         return html + "<p>The last line</p>";
     }},
    {"ListOf1500Items",
     [] {
         QByteArray html = "<ul>";
         for (int i = 0; i < 1500; ++i)
             html += "<li>Item " + QByteArray::number(i) + " of the list";
         return html + "</ul><p>The last line</p>";
     }},
    {"NewsletterWithCidPictures",
     [] {
         QByteArray html = "<html><body><table width=100%>";
         for (int i = 0; i < 40; ++i)
             html += "<tr><td><img src='cid:pic" + QByteArray::number(i % 4) +
                     "@news'></td><td><h2>Story " + QByteArray::number(i) +
                     "</h2><p>Some words of the story, and a few more.</p></td></tr>";
         return html + "</table><p>The last line</p></body></html>";
     }},
};

class PreviewOnABusyMachine : public ::testing::TestWithParam<NamedPage> {};

} // namespace

TEST_P(PreviewOnABusyMachine, AnOrdinaryPageShowsWhole) {
    TempFolder folder;
    const QString picture = folder.write("m1pic.png", bluePicturePng());
    const QString page = folder.write("m1.htm", GetParam().html());
    const CpuLoad load = CpuLoad::perCore(4);
    WebPageView view;
    view.setCidResolver([&](const QString& id) { return id.startsWith("pic") ? picture : ""; });
    view.widget()->resize(600, 400);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page) << view.noticeText().toStdString();
    const QString text = engineText(view).trimmed();
    EXPECT_TRUE(text.endsWith("The last line")) << text.right(200).toStdString();
    for (int i = 0; i < view.imageCount(); ++i)
        EXPECT_EQ(loadedPictureWidth(view, i), 12) << "picture " << i;
}

INSTANTIATE_TEST_SUITE_P(Pages, PreviewOnABusyMachine, ::testing::ValuesIn(kOrdinaryPages),
                         [](const auto& info) { return std::string(info.param.name); });

// The notice comes from the renderer's work, not from the clock's far bound.
TEST(PreviewOnABusyMachineBudget, APageWhoseRendererWorksPastTheBudgetEndsInTheNotice) {
    TempFolder folder;
    const QString page = folder.write("m1.htm", markedLetter(256000));
    const CpuLoad load = CpuLoad::perCore(1);
    WebPageView view;
    view.widget()->resize(600, 400);
    view.widget()->show();
    EXPECT_EQ(showPage(view, page), Showing::Notice);
    EXPECT_TRUE(view.noticeText().contains("took too long")) << view.noticeText().toStdString();
    EXPECT_EQ(view.noticeCause(), WebPageView::NoticeCause::OverBudget);
}

namespace {

// A newsletter of a table of 5,000 rows of about 1.4 MB, with a picture in each row and a table
// whose width moves, so the renderer lays the table out again and again once it is on screen.
QByteArray tableOf5000Rows() {
    QByteArray html =
        "<html><head><style>@keyframes sway { from { width: 90% } to { width: 100% } }"
        "table { animation: sway 2s infinite alternate; }</style></head><body>"
        "<h1>The first line</h1><table>";
    for (int i = 0; i < 5000; ++i)
        html += "<tr><td><img src='cid:pic" + QByteArray::number(i % 4) +
                "@news' width=12 height=12></td><td>Row " + QByteArray::number(i) +
                " of the newsletter's long table, with its words of the day and of the week, "
                "as many as the letter of a club would have</td><td>and a last cell "
                "of more words for the length of the row, the price and a date</td></tr>\r\n";
    return html + "</table><p>The last line</p></body></html>";
}

} // namespace

// A page counts as shown once drawn: its renderer's work after that (pictures coming in, the
// table's width moving) never takes it away, also past the budget.
TEST(PreviewOnABusyMachineBudget, ATableDrawnAtOnceStaysAfterItsRendererSpentTheBudget) {
    TempFolder folder;
    const QString picture = folder.write("m1pic.png", bluePicturePng());
    const QByteArray html = tableOf5000Rows();
    ASSERT_GT(html.size(), 1300 * 1024);
    const QString page = folder.write("m1.htm", html);
    const CpuLoad load = CpuLoad::perCore(4);
    WebPageView view;
    view.setCidResolver([&](const QString& id) { return id.startsWith("pic") ? picture : ""; });
    // A budget the renderer spends soon after the page is drawn, over three times what drawing
    // it takes here (2.8 s of its CPU).
    view.setBudget(std::chrono::seconds(8), std::chrono::seconds(1));
    view.widget()->resize(600, 400);
    view.widget()->show();
    QList<Showing> changes;
    QObject::connect(&view, &WebPageView::showingChanged, [&](Showing now) { changes << now; });
    view.navigate(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.enginePage(); }, kPageOutcomeMs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.enginePage()->renderProcessPid() > 0; }, kPageOutcomeMs));
    const qint64 renderer = view.enginePage()->renderProcessPid();
    const qint64 before = cpuMsOf(renderer);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view.showing() == Showing::Page || view.showing() == Showing::Notice; },
        kPageOutcomeMs));
    ASSERT_EQ(view.showing(), Showing::Page) << view.noticeText().toStdString();
    RecordProperty("rendererMsToShow", int(cpuMsOf(renderer) - before));
    const qint64 budget = view.budgetFor(html.size()).count();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return cpuMsOf(renderer) - before > budget + 1000; }, kPageOutcomeMs))
        << "the renderer worked " << cpuMsOf(renderer) - before << " ms";
    EXPECT_EQ(view.showing(), Showing::Page);
    EXPECT_FALSE(changes.contains(Showing::Notice));
    EXPECT_TRUE(engineText(view).trimmed().endsWith("The last line"));
}

// The user arrows past a heavy message to an ordinary one: the heavy page's renderer, given up
// and on its way out, never counts against the ordinary page, which shows.
TEST(PreviewDuringSendBesideABusyMachine, AHeavyPageSupersededAtOnceGivesWayToTheOrdinaryOne) {
    TempFolder folder;
    const QString heavy = folder.write("m1.htm", markedLetter(256000));
    const QString ordinary = folder.write("m2.htm", kOrdinaryPages[2].html());
    const CpuLoad load = CpuLoad::perCore(4);
    WebPageView view;
    view.widget()->resize(600, 400);
    view.widget()->show();
    int notices = 0;
    QObject::connect(&view, &WebPageView::showingChanged, [&](Showing now) {
        if (now == Showing::Notice) ++notices;
    });
    for (int attempt = 0; attempt < 10; ++attempt) {
        SCOPED_TRACE(attempt);
        view.navigate(heavy);
        // Handed over: its renderer works on it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QWebEnginePage* page = view.enginePage();
                return page && page->requestedUrl().path().endsWith("m1.htm") &&
                       page->renderProcessPid() > 0;
            },
            kPageOutcomeMs));
        EXPECT_EQ(showPage(view, ordinary), Showing::Page);
    }
    EXPECT_EQ(notices, 0);
}
