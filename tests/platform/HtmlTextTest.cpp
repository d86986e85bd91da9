/*
 * Turns HTML pages into visible text and compares the result character by character, blanks and CR
 * LF line ends included. Most of the checks are rows of one table that go straight to
 * htmlVisibleText. Two further tests feed it markup nested thousands of levels deep, where stack
 * use and output size matter more than wording. The last test goes through the converter object
 * instead, which fetches the page from disk by way of the installed file system service, so a
 * failing read can be staged there.
 */
#include "platform/page/HtmlText.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using platform::htmlVisibleText;

namespace {
// A page given as a literal that may hold NUL bytes.
template <std::size_t N>
QByteArray bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, so it is taken off. The explicit length keeps NUL bytes
    // inside the text; building a QByteArray from the bare pointer would stop at the first one.
    return QByteArray(text, N - 1);
}
} // namespace

TEST(HtmlToText, VisibleTextOfPages) {
    const struct {
        const char* name;
        // A plain literal converts up to its first NUL, which is why the row with NUL bytes goes
        // through bytes().
        QByteArray html;
        QString text;
    } cases[] = {
        {"paragraphs", "<p>One</p><p>Two</p>", "One\r\n\r\nTwo"},
        {"line breaks", "a<br>b<br><br>c<br>", "a\r\nb\r\n\r\nc"},
        {"blocks", "<div>a</div><div>b</div>text", "a\r\nb\r\ntext"},
        {"editor's empty line", "x<div><br></div><div>y</div>", "x\r\n\r\ny"},
        {"break closing a paragraph", "<p>a<br></p><p>b</p>", "a\r\n\r\nb"},
        {"headings", "<h1>Title</h1>Body", "Title\r\n\r\nBody"},
        {"list", "<ul><li>one</li><li> two </li></ul>after", "* one\r\n* two\r\nafter"},
        {"numbered list", "<ol start=3><li>c<li>d</ol>", "3. c\r\n4. d"},
        {"nested list", "<ul><li>a<ul><li>b</li><li>c</li></ul></li><li>d</li></ul>",
         "* a\r\n  * b\r\n  * c\r\n* d"},
        // Editors wrap an item's text in a paragraph or a division: it stays on its marker's line.
        {"list items holding blocks",
         "<ul><li><p>one</p></li><li>\n<div>two</div></li></ul><ol><li><p>a</p><p>b</p></li></ol>",
         "* one\r\n\r\n* two\r\n1. a\r\n\r\nb"},
        {"list opening an item", "<ul><li><ul><li>b</li></ul></li><li></li></ul><p>after</p>",
         "* \r\n  * b\r\n* \r\n\r\nafter"},
        {"table", "<table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td> d </td></tr></table>",
         "a\tb\r\nc\td"},
        {"cells holding paragraphs", "<table><tr><td><p>a</p></td><td><p>b</p></td></tr></table>",
         "a\tb"},
        {"entities", "<p>Fish &amp; chips &lt;3 &eacute;t&eacute; &#8364;5 &quot;q&quot;</p>",
         QString::fromUtf8("Fish & chips <3 été €5 \"q\"")},
        {"no-break spaces", "a&nbsp;&nbsp; b", "a   b"},
        {"script and style",
         "<html><head><title>T</title><style>p{color:red}</style></head>"
         "<body><script>document.write('x')</script>Hi<style>.a{}</style></body></html>",
         "Hi"},
        {"nested markup and blanks", "<p>Hello,   <b>big <i>wide</i></b>\r\n world!</p>",
         "Hello, big wide world!"},
        {"broken page",
         "<html><body><p>Unclosed <b>bold <i>both</p></div><p>next</span><table><tr><td>cell"
         "<td>two",
         "Unclosed bold both\r\n\r\nnext\r\n\r\ncell\ttwo"},
        {"head tags inside the page", "<title>T</title>Text<html><head><style>a{}</style>", "Text"},
        {"image alt text", "Logo: <img src=\"x.gif\" alt=\"ACME\"> <img src=\"y.gif\"> done",
         "Logo: ACME done"},
        {"preformatted", "<pre>\n  a  b\r\n c</pre>after", "  a  b\r\n c\r\nafter"},
        {"hidden", "<span style=\"DISPLAY: none\">preheader</span>Shown<div hidden>no</div>",
         "Shown"},
        {"plain text as a page", "line one\r\nline two\r\n", "line one line two"},
        {"windows-1252 bytes", "caf\xe9 \x93quoted\x94", QString::fromUtf8("café “quoted”")},
        {"charset declaration not followed", "<meta charset=\"iso-8859-1\"><p>caf\xc3\xa9</p>",
         QString::fromUtf8("café")},
        // A NUL byte is not text: it must not end the page for the parser.
        {"NUL bytes", bytes("a\0<p\0>b</p><b>c</b\0>d<p title=\"x\0\">e<script>\0</script>f"),
         "a\r\n\r\nb\r\n\r\ncd\r\n\r\nef"},
        {"numbering past the largest int", "<ol start=2147483647><li>a<li>b</ol>",
         "2147483647. a\r\n2147483648. b"},
        // "<!" that opens neither a comment nor a doctype is a comment to the next ">" for a
        // browser; mail editors write such lines around list numbers and images.
        {"markup declarations",
         "<p><![if !supportLists]><span>1.&nbsp;</span><![endif]>Item one</p>"
         "<![if !vml]><img alt=pic><![endif]> a<![CDATA[ x ]]>b<!>c",
         "1. Item one\r\n\r\npic abc"},
        {"declaration-like text where it is no declaration",
         "<!--[if mso]><p>mso only</p><![endif]-->shown <script>if (a<!b) x</script>"
         "<a title=\"<!x>\">link</a><!DOCTYPE html><title>a<!b></title>",
         "shown link"},
        {"declaration to the end of the page", "a <!unclosed", "a"},
        {"signature separator keeps its blank", "Zoe<BR>\r\n-- <BR>\r\nZoe A<p>-- </p>x -- <br>y",
         "Zoe\r\n-- \r\nZoe A\r\n\r\n-- \r\n\r\nx --\r\ny"},
        {"conditional comments revealing text", "<!--[if !mso]><!-->shown<!--<![endif]-->",
         "shown"},
        {"empty", "", ""},
        {"no text", "<html><body><img src=a.gif></body></html>", ""},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row by its
    // name.
    for (const auto& c : cases)
        EXPECT_EQ(htmlVisibleText(c.html), c.text) << c.name;
}

TEST(HtmlToText, DeeplyNestedMarkupIsWalkedWithoutRecursion) {
    // No element is closed, so the tree is as deep as the tag count. A walk that used a stack
    // frame per level would run out of stack. The inline tags add nothing to the text, and 50000
    // block starts in a row still make a single line break.
    const QByteArray html =
        QByteArray("<b>").repeated(200000) + "deep" + QByteArray("<div>").repeated(50000) + "er";
    EXPECT_EQ(htmlVisibleText(html), "deep\r\ner");
}

// Level k would be indented by 2 * (k - 1) blanks, which over 5000 levels adds up to 5000 * 4999,
// the 25 million named below.
TEST(HtmlToText, DeeplyNestedListsKeepTheirIndentWithinBounds) {
    // Each level indents its items further; unbounded, a 40 KB page would give 25 million
    // blanks.
    const QString text = htmlVisibleText(QByteArray("<ul><li>").repeated(5000) + "x");
    // An item that holds only a nested list still shows its marker on a line of its own. The first
    // three levels are indented by 0, 2 and 4 blanks, so the limit must not touch shallow lists.
    EXPECT_TRUE(text.startsWith("* \r\n  * \r\n    * \r\n")) << qPrintable(text.left(40));
    EXPECT_TRUE(text.endsWith("* x"));
    // Markers and line ends alone take about 4 * 5000 = 20000 characters, so this bound leaves
    // some 96 blanks a line on average.
    EXPECT_LT(text.size(), 500000);
}

TEST(HtmlToText, ConverterReadsThePageThroughTheFileSystem) {
    testing_support::TempFolder dir;
    const QString page = dir.write("x1.htm", "<p>Hi</p>");
    platform::LibXmlHtmlTextConverter converter;
    EXPECT_EQ(converter.pageText(page), QString("Hi"));
    // A page that cannot be read gives nullopt, which a caller can tell from a page whose text is
    // empty.
    EXPECT_EQ(converter.pageText(dir.file("missing.htm")), std::nullopt);
    testing_support::FaultyFileSystem fs;
    fs.failOn(testing_support::FsOp::Read);
    // The same page was read a moment ago, so only the replaced service can make the next call
    // fail. The faulty file system is declared first and so outlives the guard that installs it.
    platform::ScopedService<platform::FileSystem> useFs(fs);
    EXPECT_EQ(converter.pageText(page), std::nullopt);
}
