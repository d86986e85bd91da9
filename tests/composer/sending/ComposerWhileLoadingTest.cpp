// Writing in the composer while the received page is still being laid out, as a user does who
// starts typing at once: what is typed and pasted meanwhile goes out above the page, in the
// order written, and each way out of the composer keeps what it says, with a box about a
// shortened page only over the composer and only when a shortened page is what goes.
#include "platform/Dialogs.h"
#include "tests/composer/sending/RealComposerFixture.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/WaitFor.h"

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

QByteArray numbered(const char* pattern, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += QByteArray(pattern).replace("%1", QByteArray::number(i));
    return out;
}

const QByteArray kFirstLine = "The first line of the page.";
const QByteArray kLastLine = "The last line of the page.";

QByteArray page(const QByteArray& body) {
    return "<html><body><p>" + kFirstLine + "</p>" + body + "<p>" + kLastLine +
           "</p></body></html>";
}

// Pages that take seconds to lay out on a busy machine.
const struct {
    const char* what;
    QByteArray html;
    bool shortened; // as laid out for the editor
} kPages[] = {
    {"100,000 pictures between words",
     page(numbered("<img src='cid:dot' width=8 height=8> word%1 ", 100000)), true},
    {"a list of 1,500 items", page("<ul>" + numbered("<li>Item %1 of the list", 1500) + "</ul>"),
     false},
};

class ComposerWhileLoading : public RealComposerFixture {
protected:
    // Replies to the message whose page is `html`: its page is on its way when this returns.
    void reply(const QByteArray& html) {
        addMessage(store::kMailIn, kReceived);
        write(profile() + "home/m1.htm", html);
        dialogs.shown.clear();
        w.ReplyToMessage();
        window.txtFrom.setText("reader@test.local");
    }

    // Types, pastes a piece of a page and types on, at once, as a user does.
    void typeAndPaste() {
        QTextEdit* edit = real.textEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "Typed first.");
        auto* data = new QMimeData;
        data->setHtml("<p>Pasted <b>in bold</b>.</p>");
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(edit, "Typed last.");
        // The turns of the event loop between a user's keys.
        QCoreApplication::processEvents();
    }

    bool toldShortened() const {
        return dialogs.messages().filter("shortened").size() > 0 ||
               dialogs.messages().filter("only a part").size() > 0;
    }

    // What was written comes first, in the order written, then the page.
    static void expectInOrder(const QByteArray& html) {
        const qsizetype first = html.indexOf("Typed first.");
        const qsizetype pasted = html.indexOf("in bold");
        const qsizetype last = html.indexOf("Typed last.");
        const qsizetype page = html.indexOf(kFirstLine);
        EXPECT_GE(first, 0) << html.left(2000).toStdString();
        EXPECT_GT(pasted, first);
        EXPECT_GT(last, pasted);
        EXPECT_GT(page, last);
    }
};

TEST_F(ComposerWhileLoading, WhatIsTypedAndPastedGoesOutAboveThePageInTheOrderWritten) {
    for (const auto& c : kPages) {
        SCOPED_TRACE(c.what);
        server->clear();
        QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
        reply(c.html);
        typeAndPaste();
        EXPECT_TRUE(pageComing());
        // A far backstop: what the page costs is bounded by the worker's processor time.
        ASSERT_TRUE(complete.wait(kBackstopMs)) << "the page never came";
        EXPECT_FALSE(pageComing());
        EXPECT_EQ(toldShortened(), c.shortened);
        EXPECT_TRUE(window.bChanged);
        window.mnuFileSendMessage_Click();
        const QByteArray sent = sentHtml();
        expectInOrder(sent);
        EXPECT_EQ(sent.contains(kLastLine), !c.shortened);
    }
}

// Each way out before the page is in keeps what was written above the whole page as received,
// and says nothing of a shortened page, then or once the page is laid out.
TEST_F(ComposerWhileLoading, EachWayOutDuringTheLoadKeepsTheWrittenTextAndTheWholePage) {
    enum class Out { SendNow, ToDrafts, CloseAnsweringYes, Exit };
    const struct {
        const char* what;
        Out out;
    } ways[] = {
        {"Send Now", Out::SendNow},
        {"Save as Draft", Out::ToDrafts},
        {"closing the window, answering Yes", Out::CloseAnsweringYes},
        {"the program's end", Out::Exit}, // last: the main window is gone after it
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        server->clear();
        QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
        reply(kPages[0].html);
        typeAndPaste();
        ASSERT_TRUE(pageComing());
        dialogs.messageAnswers = {platform::vbYes};
        QByteArray kept;
        switch (way.out) {
        case Out::SendNow:
            window.mnuFileSendMessage_Click();
            kept = sentHtml();
            break;
        case Out::ToDrafts:
            window.mnuSaveDrafts_Click();
            kept = lastDraft();
            break;
        case Out::CloseAnsweringYes:
            window.close();
            EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to this message?"});
            kept = lastDraft();
            break;
        case Out::Exit:
            w.Command2_Click();
            kept = lastDraft();
            break;
        }
        EXPECT_FALSE(window.isVisible());
        // Something copied elsewhere meanwhile: the editor hears of every clipboard change.
        QSignalSpy copied(QApplication::clipboard(), &QClipboard::dataChanged);
        QApplication::clipboard()->setText("Copied elsewhere.");
        if (copied.isEmpty()) {
            EXPECT_TRUE(copied.wait(kBackstopMs));
        }
        QCoreApplication::processEvents();
        expectInOrder(kept);
        EXPECT_TRUE(kept.contains(kLastLine));
        // The page laid out after the composer was left tells nothing.
        platform::EditorPageLayout::waitForWorkers();
        QCoreApplication::processEvents();
        EXPECT_FALSE(toldShortened()) << dialogs.messages().join(" | ").toStdString();
        // Neither marks the message left as changed: the next message opened would ask to
        // save this one again.
        if (complete.isEmpty()) {
            ASSERT_TRUE(complete.wait(kBackstopMs)) << "the page never came";
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.bChanged);
    }
}

} // namespace
