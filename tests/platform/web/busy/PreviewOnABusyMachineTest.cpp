// The preview on a machine whose every core is busy (four processes that only compute for each
// core, beside the test): ordinary pages show whole, however long the clock runs while their
// renderer waits for a CPU, and a page whose renderer works past its budget still gives way to
// the notice.
#include "platform/WebPageView.h"
#include "tests/support/CpuLoad.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebPageWait.h"

#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// Every page closes with the same paragraph, "The last line". The test looks for it at the end of
// the engine's text, so a page cut short fails. A page added here must end with it too.
const NamedPage kOrdinaryPages[] = {
    {"LetterOf2MBInShortParagraphs",
     [] {
         QByteArray html;
         // The size is tested before each append, so the loop stops at the first paragraph that
         // brings the text to 2,097,152 bytes or more.
         for (int i = 0; html.size() < 2 * 1024 * 1024; ++i)
             html += "<p>Line " + QByteArray::number(i) + " of the letter.</p>\r\n";
         return html + "<p>The last line</p>";
     }},
    {"ListOf1500Items",
     [] {
         QByteArray html = "<ul>";
         // The items have no closing tag: the HTML parser ends one at the next <li> or at </ul>.
         for (int i = 0; i < 1500; ++i)
             html += "<li>Item " + QByteArray::number(i) + " of the list";
         return html + "</ul><p>The last line</p>";
     }},
    {"NewsletterWithCidPictures",
     [] {
         QByteArray html = "<html><body><table width=100%>";
         // i % 4 gives the ids pic0@news to pic3@news, so the 40 rows share four pictures, ten
         // rows to a picture.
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
    // Declared before the view, so the cores are already busy when the view is created, and the
    // load outlives it.
    const CpuLoad load = CpuLoad::perCore(4);
    WebPageView view;
    // All ids that start with "pic" lead to the same file. The lambda holds `picture` by
    // reference, which works because `picture` is declared before the view and outlives it.
    view.setCidResolver([&](const QString& id) { return id.startsWith("pic") ? picture : ""; });
    view.widget()->resize(600, 400);
    view.widget()->show();
    ASSERT_EQ(showPage(view, page), Showing::Page) << view.noticeText().toStdString();
    const QString text = engineText(view).trimmed();
    EXPECT_TRUE(text.endsWith("The last line")) << text.right(200).toStdString();
    // On a page without images the count is 0 and nothing is checked here.
    for (int i = 0; i < view.imageCount(); ++i)
        EXPECT_EQ(loadedPictureWidth(view, i), 12) << "picture " << i;
}

INSTANTIATE_TEST_SUITE_P(Pages, PreviewOnABusyMachine, ::testing::ValuesIn(kOrdinaryPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewOnABusyMachineBudget, APageWhoseRendererWorksPastTheBudgetEndsInTheNotice) {
    TempFolder folder;
    // The letter is written before the load starts, so only the view has to compete for the CPU.
    const QString page = folder.write("m1.htm", markedLetter(256000));
    const CpuLoad load = CpuLoad::perCore(1);
    WebPageView view;
    view.widget()->resize(600, 400);
    view.widget()->show();
    EXPECT_EQ(showPage(view, page), Showing::Notice);
    EXPECT_TRUE(view.noticeText().contains("took too long")) << view.noticeText().toStdString();
}
