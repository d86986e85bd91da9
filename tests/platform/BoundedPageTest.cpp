#include "platform/editor/BoundedPage.h"

#include <gtest/gtest.h>

using platform::boundedPage;
using platform::PageBounds;
using platform::shortenedNote;

namespace {

QString repeated(const QString& piece, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(BoundedPage, APageWithinTheBoundsPassesAsItStands) {
    for (const QString& page :
         {QString("<p>Hello <b>you</b></p>"), QString("plain text, no markup"),
          repeated("<table><tr><td>", PageBounds::kMaxTableDepth) + "inner",
          "<p>" + repeated("word ", 20000) + "</p>"})
        EXPECT_EQ(boundedPage(page), page) << page.left(80).toStdString();
}

TEST(BoundedPage, WhatLiesBeyondTheBoundsIsFlattenedBrokenOrCut) {
    const struct {
        const char* what;
        QString page;
        QString keeps;  // text still on the page
        QString loses;  // text no longer on it
        bool shortened; // ends with the note
    } cases[] = {
        {"tables nested too deep",
         repeated("<table><tr><td>t", PageBounds::kMaxTableDepth) + "<table><tr><td>deepest",
         "deepest", "<table><tr><td>deepest", true},
        {"elements nested too deep", repeated("<div>", PageBounds::kMaxDepth + 5) + "bottom",
         "bottom", QString(), true},
        {"a run with nowhere to break", "<p>" + QString(3 * PageBounds::kMaxRun, 'x') + "</p>",
         QString(PageBounds::kMaxRun, 'x') + QChar(0x200B), QString(PageBounds::kMaxRun + 1, 'x'),
         false},
        {"more text than a page may lay out",
         "<p>first " + repeated("more words ", PageBounds::kMaxLayoutWork / 10) + "</p><p>last</p>",
         "first more words", "last", true},
        {"more markup than a page may hold",
         "<p>first</p>" + QString(PageBounds::kMaxChars, ' ') + "<p>last</p>", "first", "last",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bounded = boundedPage(c.page);
        EXPECT_TRUE(bounded.contains(c.keeps));
        if (!c.loses.isEmpty()) {
            EXPECT_FALSE(bounded.contains(c.loses));
        }
        EXPECT_EQ(bounded.contains(shortenedNote()), c.shortened);
    }
}

// Some parts of a page cost the engine more for each like part before them: pictures in one
// paragraph, items of one list, floating elements. Spread out, the same parts cost no more than
// any other element.
TEST(BoundedPage, PartsThatCostMoreForEachBeforeThemAreCutWhereTheirCostEnds) {
    const struct {
        const char* what;
        QString page;
        bool shortened;
    } cases[] = {
        {"pictures in one paragraph", "<p>start " + repeated("<img src=a>", 39000), true},
        {"pictures in one paragraph, across line breaks",
         "<p>start " + repeated("<img src=a><br>", 20000), true},
        {"pictures in one paragraph each", "<p>start " + repeated("<p><img src=a></p>", 5000),
         false},
        {"items of one list", "<ul>" + repeated("<li>item", 20000) + "</ul>", true},
        {"items of many lists", repeated("<ul>" + repeated("<li>item", 20) + "</ul>", 500), false},
        {"floating pictures", repeated("<p><img align=left src=a></p>", 2000), true},
        {"pictures a style sheet may float",
         "<style>img { float: left }</style>" + repeated("<p><img src=a></p>", 2000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bounded = boundedPage(c.page);
        EXPECT_EQ(bounded.contains(shortenedNote()), c.shortened);
        if (c.shortened) {
            EXPECT_TRUE(bounded.contains("start") || bounded.contains("item") ||
                        bounded.contains("<img"));
        } else {
            EXPECT_EQ(bounded, c.page);
        }
    }
}

// The engine reads what follows an empty element such as <input> as that element's content: a
// thousand of them nest a thousand deep, however flat the markup.
TEST(BoundedPage, EmptyElementsTheEngineHoldsOpenCountAsNesting) {
    const QString bounded = boundedPage(repeated("<input type=image>", 16000) + "<p>after</p>");
    EXPECT_LE(bounded.count("<input"), PageBounds::kMaxDepth);
    EXPECT_TRUE(bounded.contains("after"));
    EXPECT_TRUE(bounded.contains(shortenedNote()));
    const QString few = repeated("<input type=image>", 20) + "<br>" + repeated("<hr>", 2000);
    EXPECT_EQ(boundedPage(few), few);
}

// A run with nowhere to break gets its break points also when elements split it.
TEST(BoundedPage, ARunAcrossElementsGetsBreakPoints) {
    const QString bounded = boundedPage("<p>" + repeated("x<b>y</b>", 10000) + "</p>");
    EXPECT_TRUE(bounded.contains(QChar(0x200B)));
    EXPECT_FALSE(bounded.contains(shortenedNote()));
    const QString words = "<p>" + repeated("xx<b>yy</b> ", 10000) + "</p>";
    EXPECT_EQ(boundedPage(words), words);
}

// Spans are clamped as browsers clamp them, for the page view and the editor alike.
TEST(BoundedPage, SpansAreClampedToWhatTheTableHolds) {
    const QString page = "<table><tr><td colspan=65535>a</td><td rowspan=65535>b</td></tr>"
                         "<tr><td>c</td></tr><tr><td colspan=3 rowspan=2>d</td></tr></table>";
    for (const QString& bounded : {boundedPage(page), platform::boundedPageToEdit(page).html}) {
        EXPECT_TRUE(bounded.contains(QString("colspan=\"%1\"").arg(PageBounds::kMaxColSpan)))
            << bounded.toStdString();
        EXPECT_TRUE(bounded.contains("rowspan=\"3\"")) << bounded.toStdString();
        EXPECT_TRUE(bounded.contains("colspan=\"3\" rowspan=\"1\"")) << bounded.toStdString();
        EXPECT_FALSE(bounded.contains("65535"));
    }
}

// What is edited is sent: the editor's page gets no break marks. A long word comes whole; a
// run past the editor's bound loses what goes past it and nothing else, and a run of
// non-breaking blanks counts as one.
TEST(BoundedPage, TheEditorsPageIsCutNeverMarked) {
    using platform::EditBounds;
    const QString word(1500, 'w');
    const platform::EditablePage withWord =
        platform::boundedPageToEdit("<p>before " + word + " after</p>");
    EXPECT_FALSE(withWord.shortened);
    EXPECT_TRUE(withWord.html.contains(word));

    for (const QString& run : {QString(EditBounds::kMaxRun + 10, 'x'),
                               repeated(QString("x") + QChar(0xA0), EditBounds::kMaxRun)}) {
        const platform::EditablePage page =
            platform::boundedPageToEdit("<p>first</p><p>" + run + " after</p><p>last</p>");
        EXPECT_TRUE(page.shortened);
        EXPECT_TRUE(page.html.contains("first"));
        EXPECT_TRUE(page.html.contains(run.left(EditBounds::kMaxRun) + " after</p>"));
        EXPECT_FALSE(page.html.contains(run.left(EditBounds::kMaxRun + 1)));
        EXPECT_TRUE(page.html.contains("last"));
        EXPECT_FALSE(page.html.contains(QChar(0x200B)));
    }
}

// The engine shows nothing of what follows a <link> in its parent: one outside the head is left
// out, and the rest of the page stays.
TEST(BoundedPage, ALinkInTheBodyIsLeftOutAndWhatFollowsStays) {
    const QString page = "<html><head><link rel=stylesheet href=head.css></head><body>"
                         "<p>first</p><style>p { color: red }</style>"
                         "<link rel=stylesheet href=body.css><p>last</p></body></html>";
    for (const QString& bounded : {boundedPage(page), platform::boundedPageToEdit(page).html}) {
        EXPECT_TRUE(bounded.contains("head.css"));
        EXPECT_FALSE(bounded.contains("body.css"));
        EXPECT_TRUE(bounded.contains("<p>last</p>")) << bounded.toStdString();
    }
}

TEST(BoundedPage, ThePlainFormKeepsTheTextAsParagraphsCutShort) {
    using platform::EditBounds;
    const platform::EditablePage page = platform::plainPageToEdit(
        "<h1>Title &amp; more</h1><p>" + repeated("word ", EditBounds::kMaxPlainChars) +
        "</p><p>last</p>");
    EXPECT_TRUE(page.shortened);
    EXPECT_TRUE(page.html.contains("<p>Title &amp; more</p>")) << page.html.left(200).toStdString();
    EXPECT_FALSE(page.html.contains("last"));
    EXPECT_LE(page.html.size(), EditBounds::kMaxPlainChars + 200);
}

// The engine lays a table out in one step: the editor's long table of one column becomes tables
// of a few rows each, every row kept in its order and not shortened; any other table stays one.
TEST(BoundedPage, TheEditorsLongTableOfOneColumnIsSplitAndKeptWhole) {
    using platform::EditBounds;
    const int many = 3 * EditBounds::kRowsPerTable + 1;
    const auto table = [](const QString& open, const QString& row, int rows,
                          const QString& close = "</table>") {
        QString html = open;
        for (int i = 0; i < rows; ++i)
            html += row.arg(i);
        return html + close + "<p>after</p>";
    };
    const struct {
        const char* what;
        QString page;
        int tables; // as edited
    } cases[] = {
        {"one column",
         table("<table width=600>", "<tr><td><h2>Story %1</h2>text %1</td></tr>", many), 4},
        {"one column in a body",
         table("<table width=600><tbody>", "<tr><td>Story %1</td></tr>", many, "</tbody></table>"),
         4},
        {"two columns", table("<table>", "<tr><td>Story %1</td><td>x</td></tr>", many), 1},
        {"a cell spanning rows",
         table("<table><tr><td rowspan=2>Story head</td></tr>", "<tr><td>Story %1</td></tr>", many),
         1},
        {"a short table", table("<table>", "<tr><td>Story %1</td></tr>", EditBounds::kRowsPerTable),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::EditablePage page = platform::boundedPageToEdit(c.page);
        EXPECT_FALSE(page.shortened);
        EXPECT_EQ(page.html.count("<table"), c.tables) << page.html.left(300).toStdString();
        if (c.tables > 1) {
            EXPECT_EQ(page.html.count("<table width=\"600\""), c.tables);
        }
        // Every row, in its order.
        qsizetype at = 0;
        for (int i = 0; c.page.contains(QStringLiteral("Story %1<").arg(i)) && at >= 0; ++i)
            at = page.html.indexOf(QStringLiteral("Story %1<").arg(i), at);
        EXPECT_GT(at, 0) << "a row is missing or out of its order";
        EXPECT_TRUE(page.html.contains("<p>after</p>"));
    }
    // The page view shows its tables as they stand.
    EXPECT_EQ(boundedPage(cases[0].page).count("<table"), 1);
}
