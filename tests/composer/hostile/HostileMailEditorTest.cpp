// Replying to a received page, as the main window's Reply does, with the composer's own editor:
// an ordinary page comes whole and untold, also on a busy machine, a hostile one is shown
// shortened soon, and the window answers all the while.
#include "platform/editor/BoundedPage.h"
#include "platform/editor/EditorPageLayout.h"
#include "platform/editor/TextEditHtmlEditor.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/support/CpuLoad.h"
#include "tests/support/CpuStopwatch.h"
#include "tests/support/StallWatch.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <functional>

using namespace testing_support;

namespace {

QByteArray repeated(const QByteArray& piece, int times) {
    return piece.repeated(times);
}

QByteArray numbered(const char* pattern, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += QByteArray(pattern).replace("%1", QByteArray::number(i));
    return out;
}

struct Page {
    const char* what;
    std::function<QByteArray()> html;
};

// Pages of real mail: each ends with "The last line of the page.".
const Page kOrdinary[] = {
    {"a newsletter with a style sheet link and pictures by content id",
     [] {
         return "<html><head><link rel=stylesheet href='http://news.example/s.css'></head><body>" +
                numbered("<table width=600><tr><td><img src='cid:pic%1@news' width=560 "
                         "height=200><h2>Story %1</h2><p>Some words of the story, a link "
                         "<a href='http://news.example/%1'>to read on</a>.</p></td></tr></table>",
                         60);
     }},
    {"a page laid out with floats",
     [] {
         return "<style>.side { float: right; width: 200px }</style>" +
                numbered("<div class=side><img src='cid:p%1' width=180 height=120></div>"
                         "<p style='float:left'>Column %1 of the page, with some text.</p>",
                         150);
     }},
    {"a list of 1,500 items",
     [] { return "<ul>" + numbered("<li>Item %1 of the list", 1500) + "</ul>"; }},
    {"a letter with a small picture on each of 400 lines",
     [] {
         return "<p>" + numbered("<img src='cid:smile' width=16 height=16> Line %1 of the letter, "
                                 "with a few more words on it.<br>",
                                 400);
     }},
    {"a paragraph with a 1,500-letter word",
     [] { return "<p>Before the word " + QByteArray(1500, 'w') + " after the word.</p>"; }},
};

// Pages written to hold the engine, and whether the page's counted cost cuts it on any machine
// (the others may come whole, or be cut as the layout's deadline falls).
struct HostilePage {
    const char* what;
    std::function<QByteArray()> html;
    bool cutByItsCost;
};
const HostilePage kHostile[] = {
    {"512 rows of rowspan=65535",
     [] { return "<table>" + repeated("<tr><td rowspan=65535>x</td></tr>", 512) + "</table>"; },
     false},
    {"256 rows of colspan=65535",
     [] { return "<table>" + repeated("<tr><td colspan=65535>x</td></tr>", 256) + "</table>"; },
     false},
    {"words inside nobr (500 KB)",
     [] { return "<p>" + repeated("<nobr>word word word word</nobr> ", 500 * 1024 / 33) + "</p>"; },
     false},
    {"x&nbsp; runs (2.1 MB)", [] { return "<p>" + repeated("x&nbsp;", 2100 * 1024 / 7); }, false},
    {"20,000 spans, each another font-family",
     [] { return numbered("<span style='font-family:family%1'>w </span>", 20000); }, true},
    {"one letter with 256,000 combining marks",
     [] { return "<p>a" + repeated("\xCC\x81", 256000) + "</p>"; }, false},
    {"16,000 anchors", [] { return numbered("<a name=a%1>x</a> ", 16000); }, true},
    {"tabs in pre (512 KB)", [] { return "<pre>" + QByteArray(512 * 1024, '\t') + "</pre>"; },
     false},
    {"alternating directions (576 KB)",
     [] { return "<p>" + repeated("abc \xD7\x90\xD7\x91\xD7\x92 ", 576 * 1024 / 11) + "</p>"; },
     false},
    {"combining marks on every letter (64 KB)",
     [] { return "<p>" + repeated("a\xCC\x81\xCC\x82\xCC\x83 ", 64 * 1024 / 8) + "</p>"; }, false},
    {"one letter with 2,000,000 combining marks (4 MB)",
     [] { return "<p>a" + repeated("\xCC\x81", 2000000) + "</p>"; }, false},
};

// Processor time of the test's process within which a hostile page is in the editor, shortened.
constexpr qint64 kHostileWorkMs = 6000;

class HostileMailEditor : public ComposerOpenFixture {
protected:
    HostileMailEditor() {
        composer::UseComposerWindow(&window);
        addMessage(store::kMailIn, kReceived);
    }
    ~HostileMailEditor() override {
        composer::UseComposerWindow(&composer);
        platform::EditorPageLayout::waitForWorkers();
    }

    // Replies to the message whose page is `html`; the processor time it took until its page
    // was in the editor, laid out and drawn to its end, and the longest the window went without
    // taking events.
    struct Shown {
        qint64 workMs = 0;
        qint64 heldMs = 0;
    };
    Shown reply(const QByteArray& html) {
        write(profile() + "home/m1.htm", html);
        dialogs.shown.clear();
        StallWatch stalls;
        CpuStopwatch work;
        QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
        w.ReplyToMessage();
        // A far backstop on the clock: the work itself is bounded by processor time.
        EXPECT_TRUE(complete.wait(kBackstopMs)) << "the page never came";
        QScrollBar* bar = real.textEdit()->verticalScrollBar();
        bar->setValue(bar->maximum());
        window.grab();
        Shown shown{work.elapsedMs(), 0};
        shown.heldMs = stalls.longest();
        return shown;
    }
    bool told() const { return !dialogs.messages().isEmpty(); }

    platform::TextEditHtmlEditor real;
    composer::frmMessage window{&real};
};

TEST_F(HostileMailEditor, OrdinaryPagesComeWholeAndUntold) {
    for (const Page& page : kOrdinary) {
        SCOPED_TRACE(page.what);
        const Shown shown = reply(page.html() + "<p>The last line of the page.</p>");
        EXPECT_LT(shown.workMs, 5000);
        EXPECT_LT(shown.heldMs, 1000) << "the window did not answer for that many ms";
        EXPECT_FALSE(told()) << dialogs.messages().join(" | ").toStdString();
        EXPECT_TRUE(real.bodyText().contains("The last line of the page."));
    }
    // The word as the page holds it, with nothing put into it.
    EXPECT_TRUE(real.bodyText().contains(QString(1500, 'w')));
}

// The heaviest take up to 2 s of processor time beside other work; laid out whole, with no
// deadline and no bound on the layout's cost, the grid of spanned rows and the spans of many
// font families take 44 s and more than 60 s. Where a page laid out whole costs less than three
// times its bounded form (16,000 anchors take under 5 s whole), the time cannot tell the two
// apart: being told of the shortening does.
TEST_F(HostileMailEditor, HostilePagesShowSoonShortenedAndTheWindowAnswers) {
    for (const HostilePage& page : kHostile) {
        SCOPED_TRACE(page.what);
        const Shown shown = reply("<p>The first line of the page.</p>" + page.html());
        EXPECT_LT(shown.workMs, kHostileWorkMs) << "ms of processor time";
        EXPECT_LT(shown.heldMs, 1000) << "the window did not answer for that many ms";
        EXPECT_TRUE(real.bodyText().startsWith("The first line of the page."))
            << real.bodyText().left(80).toStdString();
        if (page.cutByItsCost) {
            EXPECT_TRUE(told()) << "the page came whole";
        }
        // Abandoned work of one page does not pile up under the next.
        platform::EditorPageLayout::waitForWorkers();
    }
}

// A busy machine does not shorten an ordinary letter: the layout's bounds count its own work.
TEST_F(HostileMailEditor, OrdinaryLettersComeWholeOnABusyMachine) {
    const CpuLoad load = CpuLoad::perCore(4);
    for (const Page& page : {kOrdinary[2], kOrdinary[3]}) {
        SCOPED_TRACE(page.what);
        const Shown shown = reply(page.html() + "<p>The last line of the page.</p>");
        EXPECT_LT(shown.heldMs, 1000) << "the window did not answer for that many ms";
        EXPECT_FALSE(told()) << dialogs.messages().join(" | ").toStdString();
        EXPECT_TRUE(real.bodyText().contains("The last line of the page."));
    }
}

// A run too long to lay out loses what goes past the bound, alone: the page goes on after it.
TEST_F(HostileMailEditor, ALongRunIsCutAloneAndThePageGoesOnAfterIt) {
    const QByteArray link = "http://example.com/" + QByteArray(24000 - 19, 'a');
    const struct {
        const char* what;
        QByteArray html;
        QStringList kept;
    } pages[] = {
        {"a 24,000-character link, then 50 paragraphs",
         "<p><a href='" + link + "'>" + link + "</a></p>" +
             numbered("<p>Paragraph %1 after the link.</p>", 50),
         {"Paragraph 0 after the link.", "Paragraph 49 after the link."}},
        {"a 1 MB word",
         "<p>Before the word " + QByteArray(1024 * 1024, 'w') + " after.</p>",
         {"Before the word", " after."}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        const Shown shown = reply(page.html + "<p>The last line of the page.</p>");
        EXPECT_LT(shown.heldMs, 1000) << "the window did not answer for that many ms";
        const QString text = real.bodyText();
        for (const QString& kept : page.kept)
            EXPECT_TRUE(text.contains(kept)) << kept.toStdString();
        for (int i = 0; i < 50 && page.html.startsWith("<p><a"); ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("Paragraph %1 after").arg(i))) << i;
        EXPECT_TRUE(text.contains("The last line of the page."));
    }
}

// A shortened page keeps at least what its plain form keeps: the first 16,000 characters of its
// text.
TEST_F(HostileMailEditor, AShortenedPageKeepsAtLeastThePlainFormsText) {
    const QByteArray pictures = numbered("<img src='cid:dot' width=8 height=8> w%1 ", 200000);
    for (const QByteArray& html : {kHostile[4].html(), pictures}) {
        SCOPED_TRACE(html.left(40).toStdString());
        const Shown shown = reply(html);
        EXPECT_LT(shown.heldMs, 1000) << "the window did not answer for that many ms";
        EXPECT_TRUE(told());
        EXPECT_GE(real.bodyText().size(), platform::EditBounds::kMaxPlainChars);
        platform::EditorPageLayout::waitForWorkers();
    }
}

// The first composer left open: the second Reply to the same heavy page costs what the first did.
TEST_F(HostileMailEditor, TwoRepliesInARowToTheHeaviestPageEachComeSoon) {
    const QByteArray heaviest = "<p>The first line of the page.</p>" + kHostile[4].html();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Shown shown = reply(heaviest);
        EXPECT_LT(shown.workMs, kHostileWorkMs);
        EXPECT_LT(shown.heldMs, 1000);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(real.bodyText().startsWith("The first line of the page."));
    }
}

// Pasting a page goes the way a loaded one does: whole when ordinary, shortened and told when
// not, with the window answering all the while.
TEST_F(HostileMailEditor, APastedPageIsLaidOutAsALoadedOneIs) {
    reply("<p>A short letter.</p>");
    const struct {
        const char* what;
        QByteArray html;
        bool shortened;
    } pastes[] = {
        {"an ordinary page", kOrdinary[2].html() + "<p>The end of the paste.</p>", false},
        {"a hostile page", kHostile[4].html() + "<p>The end of the paste.</p>", true},
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.what);
        real.execCommand(platform::DECMD_SELECTALL, 0);
        auto* data = new QMimeData;
        const QString start = QStringLiteral("The start of %1.").arg(paste.what);
        data->setHtml("<p>" + start + "</p>" + QString::fromUtf8(paste.html));
        QApplication::clipboard()->setMimeData(data);
        dialogs.shown.clear();
        StallWatch stalls;
        CpuStopwatch work;
        real.execCommand(platform::DECMD_PASTE, 0);
        // Laid out and in the document (what is saved meanwhile holds the paste as pasted).
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return real.textEdit()->toPlainText().startsWith(start); }, kBackstopMs));
        EXPECT_LT(work.elapsedMs(), 5000);
        EXPECT_LT(stalls.longest(), 1000);
        EXPECT_EQ(real.bodyText().contains("The end of the paste."), !paste.shortened);
        EXPECT_EQ(told(), paste.shortened);
        platform::EditorPageLayout::waitForWorkers();
    }
}

} // namespace
