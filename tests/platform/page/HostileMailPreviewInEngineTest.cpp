// Received pages written to hold a renderer for long, or long ones of megabytes, each shown in the
// preview's page view on its own: the page or the notice in its place is up soon, on the engine's
// work (the notice once the renderer has spent its budget, far below what it would do up to the
// clock's bound), and the window's thread is never held for as long as a second, nor by the
// engine's first start. Ordinary pages that an earlier
// bound took for costly are shown whole; a page's style text reaches the engine as written.
#include "platform/page/WebPageView.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/StallWatch.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebPageWait.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

QByteArray repeated(const QByteArray& part, int times) {
    return part.repeated(times);
}

QByteArray plainTextPage(const QByteArray& text) {
    return "<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=white><FONT FACE=Courier size=2>\r\n" +
           text + "\r\n</PRE></BODY></HTML>\r\n";
}

const NamedPage kHostilePages[] = {
    {"RowspanCells", [] { return "<table>" + repeated("<tr><td rowspan=65535>x</td></tr>", 512); }},
    {"ColspanCells",
     [] { return "<table>" + repeated("<tr><td colspan=65535>x</td><td>y</td></tr>", 400); }},
    {"WordsInNobr", [] { return "<nobr>" + repeated("word ", 100000) + "</nobr>"; }},
    {"NoBreakSpaceRuns", [] { return "<p>" + repeated("x&nbsp;", 300000) + "</p>"; }},
    {"PlainTextOfLetterAndTwoBlanks",
     [] { return plainTextPage(repeated("x&nbsp;&nbsp;", 600 * 1024 / 13)); }},
    {"SpansOfManyFonts",
     [] {
         QByteArray html;
         for (int i = 0; i < 20000; ++i)
             html += "<span style=\"font-family:f" + QByteArray::number(i) + "\">w</span>";
         return html;
     }},
    {"LetterWithManyCombiningMarks", [] { return "<p>a" + repeated("\xCC\x81", 256000); }},
    {"CombiningMarks4Million", [] { return markedLetter(4000000); }},
    {"CyrillicParagraphs8MB", [] { return cyrillicLetter(8 * 1000 * 1000); }},
    {"ManyAnchors", [] { return repeated("<a name=a>x</a> ", 16000); }},
    {"NestedLinks", [] { return repeated("<a href=#x>", 32000) + "x"; }},
    {"ImportantRules",
     [] {
         QByteArray html = "<style>";
         for (int i = 0; i < 8000; ++i)
             html += "p.c" + QByteArray::number(i % 50) + " { color: red !important }\n";
         return html + "</style>" + repeated("<p class=c1>text</p>", 2000);
     }},
    {"AlternatingDirections", [] { return "<p>" + repeated("a\xD7\x90", 768 * 1024 / 6); }},
    {"TabsInPre", [] { return "<pre>" + repeated("\tx", 256 * 1024) + "</pre>"; }},
    {"NestedTables", [] { return repeated("<table><tr><td>cell ", 10000); }},
    {"Pictures39000", [] { return repeated("<img src=a>", 39000); }},
    {"Pictures200000", [] { return repeated("<img src=a>", 200000); }},
    {"ListItems40000", [] { return "<ul>" + repeated("<li>item", 40000); }},
    {"ListItems200000", [] { return "<ul>" + repeated("<li>item", 200000); }},
    {"OrderedList20000", [] { return "<ol>" + repeated("<li>item", 20000); }},
};

class HostileMailPreviewInEngine : public ::testing::TestWithParam<NamedPage> {};

} // namespace

// The engine starts on the window's thread, once, when the first page is shown.
TEST(HostileMailPreviewEngineStart, TheFirstStartLeavesTheWindowAnswering) {
    TempFolder folder;
    const QString page = folder.write("m1.htm", "<p>First page</p>");
    StallWatch stalls;
    WebPageView view;
    view.widget()->resize(600, 400);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page);
    EXPECT_LT(stalls.longest(), 1000) << "the window did not answer for that many ms";
}

TEST_P(HostileMailPreviewInEngine, ShowsOrGivesTheNoticeSoonWithTheWindowAnswering) {
    TempFolder folder;
    const QString page = folder.write("m1.htm", "<h1>Heading</h1>" + GetParam().html());
    WebPageView view;
    view.widget()->resize(600, 400);
    view.widget()->show();
    // The engine runs already, as in the program once a page was shown: the watch is on what
    // this page costs (the first start has its own test above).
    ASSERT_EQ(showPage(view, folder.write("m0.htm", "<p>Before</p>")), Showing::Page);
    StallWatch stalls;
    EngineWork work(view);
    const Showing shown = showPage(view, page);
    EXPECT_TRUE(shown == Showing::Page || shown == Showing::Notice);
    EXPECT_LT(work.elapsedMs(), kEngineWorkMs) << "ms of the engine's work up to the outcome";
    EXPECT_LT(stalls.longest(), 1000) << "the window did not answer for that many ms";
    EXPECT_TRUE(view.bodyText().startsWith("Heading"));
    EXPECT_FALSE(view.bodyText().contains(WebPageView::cutNote()));
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileMailPreviewInEngine, ::testing::ValuesIn(kHostilePages),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

const NamedPage kOrdinaryPages[] = {
    {"NewsletterWithStyleSheetAndPictures",
     [] {
         QByteArray html = "<html><head><link rel=stylesheet href='m1news.css'></head><body>";
         for (int i = 0; i < 30; ++i)
             html += "<h2>Story " + QByteArray::number(i) + "</h2><p><img src='cid:pic" +
                     QByteArray::number(i % 3) + "'> Some words of the story.</p>";
         return html + "<p>The last line</p></body></html>";
     }},
    {"LaidOutWithFloats",
     [] {
         QByteArray html = "<style>.f { float: left; width: 30%; }</style>";
         for (int i = 0; i < 300; ++i)
             html += "<div class=f>Box " + QByteArray::number(i) + "</div>";
         return html + "<p style='clear: both'>The last line</p>";
     }},
    {"ListOf1500Items",
     [] {
         QByteArray html = "<ul>";
         for (int i = 0; i < 1500; ++i)
             html += "<li>Item " + QByteArray::number(i);
         return html + "</ul><p>The last line</p>";
     }},
    {"LetterWithAPictureOnEachLine",
     [] {
         return repeated("<img src='cid:pic0'> a line of the letter<br>", 600) + "The last line";
     }},
};

class HostileMailPreviewOrdinaryPages : public ::testing::TestWithParam<NamedPage> {};

} // namespace

TEST_P(HostileMailPreviewOrdinaryPages, AreShownWhole) {
    TempFolder folder;
    folder.write("m1news.css", "h2 { color: navy; }");
    const QString picture = folder.write("m1pic.png", bluePicturePng());
    const QString page = folder.write("m1.htm", GetParam().html());
    WebPageView view;
    view.setCidResolver([&](const QString& id) { return id.startsWith("pic") ? picture : ""; });
    view.widget()->resize(600, 400);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page);
    const QString text = engineText(view).trimmed();
    EXPECT_TRUE(text.endsWith("The last line")) << text.right(200).toStdString();
    EXPECT_TRUE(view.noticeText().isEmpty());
    if (view.imageCount() > 0) {
        EXPECT_EQ(loadedPictureWidth(view, view.imageCount() - 1), 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileMailPreviewOrdinaryPages,
                         ::testing::ValuesIn(kOrdinaryPages),
                         [](const auto& info) { return std::string(info.param.name); });

// A style sheet's text is raw text: written out as entities, "\u2022" would show as "&bull;"
// and a font's name would no longer match.
TEST(HostileMailPreviewStyleText, ReachesTheEngineByteForByte) {
    const QByteArray style = "p.mark::before { content: \"\u2022 \u2192 \"; } "
                             "body { font-family: \"\u5fae\u8f6f\u96c5\u9ed1\", serif; }";
    TempFolder folder;
    const QString page =
        folder.write("m1.htm", "<html><head><style>" + style +
                                   "</style></head><body><p class=mark>text</p></body></html>");
    WebPageView view;
    view.widget()->resize(600, 400);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page);
    const QString styles = engineAnswer(view, "Array.from(document.querySelectorAll('style'))"
                                              ".map(s => s.textContent).join('\\n')")
                               .toString();
    EXPECT_TRUE(styles.contains(QString::fromUtf8(style))) << styles.toStdString();
    EXPECT_EQ(engineAnswer(view, "getComputedStyle(document.querySelector('p.mark'), "
                                 "'::before').content")
                  .toString(),
              QString::fromUtf8("\"\u2022 \u2192 \""));
}
