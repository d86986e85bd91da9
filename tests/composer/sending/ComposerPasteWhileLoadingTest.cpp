// A paste is judged on its own: the same clipboard comes the same whether the received page is
// still being laid out or not, one too costly to lay out is shortened and told, the window's
// thread is never held long by it, and while its box is open nothing else comes in. What went
// out is read back from aiosmtpd, what was kept from the drafts.
#include "platform/Dialogs.h"
#include "tests/composer/sending/RealComposerFixture.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/StallWatch.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WorkBoundedWait.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace testing_support;

namespace {

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new SmtpServerEnvironment(server, SmtpTestServer::Options{}));

const QByteArray kLastLine = "The last line of the page.";

// Processor time of the test's process within which a paste is in, the received page's layout
// beside it included: the heaviest clipboards below take up to 6 s, and laid out whole, with no
// deadline and no bound on the layout's cost, the table and the pictures take over 60 s. The
// wait is bounded on that work, not on the clock, which a busy machine runs on at will.
constexpr qint64 kPasteWorkMs = 20000;

QByteArray numbered(const char* pattern, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += QByteArray(pattern).replace("%1", QByteArray::number(i));
    return out;
}

// A received letter that is on its way for a while after Reply.
QByteArray longLetter() {
    return "<html><body><p>The first line of the page.</p>" +
           numbered("<p>Paragraph %1 of a long letter, with a few words.</p>", 4000) + "<p>" +
           kLastLine + "</p></body></html>";
}

// 234 KB of ordinary paragraphs.
const QByteArray kOrdinaryClipboard =
    numbered("<p>Pasted paragraph %1 of the clipboard, a line of words.</p>", 5000);
const QByteArray kOrdinaryEnd = "Pasted paragraph 4999 of the clipboard";

// About 4 MB each, written to hold the engine: pages, and texts as a plain-text clipboard
// holds them.
const struct {
    const char* what;
    QByteArray content;
    bool text;
} kHostileClipboards[] = {
    {"580,000 nested spans", QByteArray("<span>").repeated(580000) + "deep", false},
    {"a 400,000-column table", "<table><tr>" + QByteArray("<td>x</td>").repeated(400000), false},
    {"200,000 pictures with a word each", QByteArray("<img src=a> word ").repeated(200000), false},
    {"500,000 lines", QByteArray("line<br>").repeated(500000), false},
    {"a text of 500,000 lines", QByteArray("a line\n").repeated(500000), true},
    {"a text of 800,000 words on one line", QByteArray("word ").repeated(800000), true},
};

class ComposerPasteWhileLoading : public RealComposerFixture {
protected:
    void reply() {
        addMessage(store::kMailIn, kReceived);
        write(profile() + "home/m1.htm", longLetter());
        dialogs.shown.clear();
        w.ReplyToMessage();
        window.txtFrom.setText("reader@test.local");
    }
    bool pasteTold() const { return !dialogs.messages().filter("only a part").isEmpty(); }
    bool pageTold() const { return !dialogs.messages().filter("shortened").isEmpty(); }

    // Pastes `content`, a page or a `text`, at the caret in the body, as Ctrl+V does, and waits
    // until it is in; the longest the window's thread was held meanwhile.
    qint64 paste(const QByteArray& content, const QString& start, bool text = false) {
        QTextEdit* edit = real.textEdit();
        edit->setFocus();
        auto* data = new QMimeData;
        if (text)
            data->setText(start + "\n" + QString::fromUtf8(content));
        else
            data->setHtml("<p>" + start + "</p>" + QString::fromUtf8(content));
        QApplication::clipboard()->setMimeData(data);
        StallWatch stalls;
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        qint64 worked = 0;
        EXPECT_TRUE(waitWhileWorking([&] { return edit->toPlainText().contains(start); },
                                     kPasteWorkMs, worked))
            << "the paste never came, after " << worked << " ms of CPU time";
        return stalls.longest();
    }
};

TEST_F(ComposerPasteWhileLoading, AnOrdinaryClipboardComesWholeDuringTheLoadAndAfterIt) {
    for (const bool duringTheLoad : {true, false}) {
        SCOPED_TRACE(duringTheLoad ? "during the load" : "after it");
        server->clear();
        QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
        reply();
        if (!duringTheLoad) {
            ASSERT_TRUE(complete.wait(kBackstopMs));
        }
        ASSERT_EQ(pageComing(), duringTheLoad);
        const qint64 held = paste(kOrdinaryClipboard, "The start of the paste.");
        EXPECT_LT(held, 1000) << "the window did not answer for that many ms";
        if (complete.isEmpty()) {
            ASSERT_TRUE(complete.wait(kBackstopMs));
        }
        EXPECT_FALSE(pasteTold()) << dialogs.messages().join(" | ").toStdString();
        window.mnuFileSendMessage_Click();
        const QByteArray sent = sentHtml();
        EXPECT_TRUE(sent.contains(kOrdinaryEnd));
        EXPECT_TRUE(sent.contains(kLastLine));
    }
}

// Each is laid out in a smaller form when it costs too much, and told; the window answers.
TEST_F(ComposerPasteWhileLoading, AHostileClipboardNeverHoldsTheWindow) {
    for (const auto& clipboard : kHostileClipboards) {
        SCOPED_TRACE(clipboard.what);
        reply();
        const QString start = QStringLiteral("The start of %1.").arg(clipboard.what);
        const qint64 held = paste(clipboard.content, start, clipboard.text);
        EXPECT_LT(held, 1000) << "the window's thread was held that many ms";
        platform::EditorPageLayout::waitForWorkers();
        QCoreApplication::processEvents();
        EXPECT_TRUE(real.bodyText().contains(start));
        window.bChanged = false;
    }
}

// The paste's box is open while the page is laid out: the page waits for its answer, and the
// program's end meanwhile keeps the typed text, the paste and the whole page.
TEST_F(ComposerPasteWhileLoading, WhileAPastesBoxIsOpenNothingLandsAndAnEndLosesNothing) {
    bool pageCameUnderTheBox = true;
    dialogs.onShow = [&](const FakeDialogs::Shown& box) {
        if (!box.text.contains("only a part")) return;
        platform::EditorPageLayout::waitForWorkers();
        QTest::qWait(200);
        pageCameUnderTheBox = !pageComing();
        w.Command2_Click(); // the program ends with the box open
    };
    reply();
    QTest::keyClicks(real.textEdit(), "Typed first.");
    paste(kHostileClipboards[0].content, "The start of the hostile paste.");
    EXPECT_TRUE(pasteTold());
    EXPECT_FALSE(pageCameUnderTheBox);
    const QByteArray draft = lastDraft();
    EXPECT_TRUE(draft.contains("Typed first."));
    EXPECT_TRUE(draft.contains("The start of the hostile paste."));
    EXPECT_TRUE(draft.contains(kLastLine));
    EXPECT_FALSE(pageTold());
}

} // namespace
