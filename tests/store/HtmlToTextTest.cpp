/*
 * These tests cover the two halves of turning a page into text. CourierPage builds an HTML page
 * that shows a text literally, and it is checked on chosen cases and on random texts against a
 * plain model of its rules. HTMLtoText writes a given text to a .txt file beside the page and then
 * rewrites the page with CourierPage. It is tested for existing files, for calls it must ignore
 * and for a failed write.
 */
#include "store/HtmlToText.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace store;
using platform::ScopedService;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

const QByteArray kHead = "<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=white>"
                         "<FONT FACE=Courier size=2>\r\n";
const QByteArray kTail = "</FONT></BODY></HTML>\r\n";

} // namespace

// Only a CR makes a line break and an LF is dropped, so CR LF gives one break and not two. Blanks
// are taken in pairs from the left: three blanks become two &nbsp; and one plain blank.
TEST(HtmlToText, CourierPageShowsTheTextAsText) {
    const struct {
        QString text;
        QByteArray body;
    } cases[] = {
        {"Hello\r\nworld", "Hello<BR>\r\nworld"},
        {"a  b   c", "a&nbsp;&nbsp;b&nbsp;&nbsp; c"},
        {"lone\nLF joins\rlone CR breaks", "loneLF joins<BR>\r\nlone CR breaks"},
        // Markup in the text must stay text, and an address must not vanish as a tag.
        {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {"Name <a@b.test>\r\n<script>alert(1)</script> & co",
         "Name &lt;a@b.test&gt;<BR>\r\n&lt;script&gt;alert(1)&lt;/script&gt; &amp; co"},
        {QString::fromUtf8("café"), "caf\xc3\xa9"},
        // A lone LF parts blanks that would have made a pair; quotes are escaped.
        {" \n x  \"q\"", "  x&nbsp;&nbsp;&quot;q&quot;"},
        {QString::fromUtf8("\xe2\x80\x83  \xf0\x9f\x93\xa7\r\n"),
         "\xe2\x80\x83&nbsp;&nbsp;\xf0\x9f\x93\xa7<BR>\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CourierPage(c.text), kHead + c.body + kTail) << c.text.toStdString();
}

// Long texts of the bytes that matter, at every alignment, against the rules read a character
// at a time: the page skips eight plain bytes at once, and must never skip one that changes.
TEST(HtmlToText, CourierPageOfLongTextsFollowsTheRulesAtEveryByte) {
    // Going by bytes is enough, since the characters tested are ASCII and cannot occur inside a
    // longer UTF-8 sequence.
    const auto byRules = [](const QByteArray& utf8) {
        QByteArray body;
        for (qsizetype k = 0; k < utf8.size(); ++k) {
            const char c = utf8[k];
            // Looks at the very next byte, so an LF between two blanks keeps them from being a
            // pair even though it is dropped later. The extra step then skips the second blank.
            if (c == ' ' && k + 1 < utf8.size() && utf8[k + 1] == ' ') {
                body += "&nbsp;&nbsp;";
                ++k;
            } else if (c == '&') {
                body += "&amp;";
            } else if (c == '<') {
                body += "&lt;";
            } else if (c == '>') {
                body += "&gt;";
            } else if (c == '"') {
                body += "&quot;";
            } else if (c == '\r') {
                body += "<BR>\r\n";
            } else if (c != '\n') {
                body += c;
            }
        }
        return body;
    };
    // Pieces of one, two and more bytes shift what follows to different alignments. The run of
    // seven blanks crosses a block of eight unless it starts at one of its first two bytes.
    const char* const pieces[] = {"a",  "word ", " ",    "  ", "&", "<", ">",    "\"",
                                  "\r", "\n",    "\r\n", "x",  "9", "é", "\x01", "       "};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(8);
    for (int n = 0; n < 400; ++n) {
        QByteArray utf8;
        // The upper bound is exclusive: a text has 1 to 59 pieces.
        for (int k = random.bounded(1, 60); k > 0; --k)
            utf8 += pieces[random.bounded(int(std::size(pieces)))];
        const QString text = QString::fromUtf8(utf8);
        ASSERT_EQ(CourierPage(text), kHead + byRules(text.toUtf8()) + kTail) << utf8.constData();
    }
}

TEST(HtmlToText, WritesTheTextFileAndTheCourierPage) {
    TempFolder dir;
    const QString page = dir.write("x1.htm", "<p>page</p>");
    PageToText converter;
    // Both files are made from the text passed in; the "page" that the file held before appears in
    // neither.
    converter.HTMLtoText(page, "Hello\r\n<b>x</b>");
    EXPECT_EQ(dir.read("x1.txt"), "Hello\r\n<b>x</b>\r\n");
    EXPECT_EQ(dir.read("x1.htm"), kHead + "Hello<BR>\r\n&lt;b&gt;x&lt;/b&gt;" + kTail);
    EXPECT_FALSE(converter.bConverting());
    EXPECT_TRUE(converter.HtmlToTextQueue().isEmpty());
}

TEST(HtmlToText, ExistingTextFileIsKeptButThePageIsRewritten) {
    TempFolder dir;
    const QString page = dir.write("x1.htm", "<p>page</p>");
    // The text file is written only if there is none yet, while the page is rewritten regardless.
    dir.write("x1.txt", "typed earlier\r\n");
    PageToText converter;
    converter.HTMLtoText(page, "new text");
    EXPECT_EQ(dir.read("x1.txt"), "typed earlier\r\n");
    EXPECT_EQ(dir.read("x1.htm"), kHead + "new text" + kTail);
}

TEST(HtmlToText, CallsThatDoNothing) {
    TempFolder dir;
    const QString page = dir.write("x1.htm", "<p>page</p>");
    PageToText converter;

    converter.HTMLtoText(page, ""); // empty text: nothing, and nothing remembered
    EXPECT_FALSE(QFile::exists(dir.file("x1.txt")));
    EXPECT_EQ(dir.read("x1.htm"), "<p>page</p>");

    // This call still works because the empty one above did not mark the page as done.
    converter.HTMLtoText(page, "first");
    converter.HTMLtoText(page, "second"); // the same page again: nothing, even with new text
    EXPECT_EQ(dir.read("x1.txt"), "first\r\n");
    EXPECT_EQ(dir.read("x1.htm"), kHead + "first" + kTail);

    // "a.h" is a relative path, so the current folder is moved to the test folder, where a file
    // written by mistake would show up in the listing. The setting holds for the whole process and
    // is put back at the end.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    converter.HTMLtoText("a.h", "short path"); // three characters or fewer: ignored
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"x1.htm", "x1.txt"}));
    QDir::setCurrent(previous);
}

TEST(HtmlToText, FailedTextFileStillConvertsThePage) {
    TempFolder dir;
    const QString page = dir.write("x1.htm", "<p>page</p>");
    FaultyFileSystem fs;
    // Only the write of the text file fails. The page must be converted all the same, as the two
    // steps do not depend on each other.
    fs.failOn(FsOp::Write, "x1.txt");
    ScopedService<platform::FileSystem> useFs(fs);
    PageToText converter;
    converter.HTMLtoText(page, "text");
    EXPECT_FALSE(QFile::exists(dir.file("x1.txt")));
    EXPECT_EQ(dir.read("x1.htm"), kHead + "text" + kTail);
}
