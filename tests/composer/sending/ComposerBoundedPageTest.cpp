// A reply written on a received page, sent to aiosmtpd: a page too large to edit in full is told
// when the composer opens and what goes out is the part kept, without the page view's note; and
// what goes out holds no character that neither the page nor the user put there.
#include "platform/editor/BoundedPage.h"
#include "tests/composer/sending/RealComposerFixture.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>

using namespace testing_support;

namespace {

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new SmtpServerEnvironment(server, SmtpTestServer::Options{}));

// A letter of short paragraphs, longer than any page is shown in full.
QByteArray pageBeyondTheBounds() {
    QByteArray page = "<html><body><p>Start of the long letter</p>";
    for (int i = 0; page.size() <= platform::PageBounds::kMaxChars; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " of the long letter</p>";
    return page + "<p>End of the long letter</p></body></html>";
}

class ComposerBoundedPage : public RealComposerFixture {
protected:
    // Replies to (or forwards) a received message whose page is `page`, types an answer and
    // sends it; the HTML part that reached the server.
    QByteArray replyAndSend(const QByteArray& page, bool forward = false) {
        addMessage(store::kMailIn, kReceived);
        write(profile() + "home/m1.htm", page);
        QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
        if (forward)
            w.ForwardMessage();
        else
            w.ReplyToMessage();
        // A far backstop: what the page costs is bounded by the worker's own processor time.
        EXPECT_TRUE(complete.wait(kBackstopMs)) << "the page never came";
        told = dialogs.messages();
        QTextCursor(real.textEdit()->document()).insertText("My answer");
        window.txtTo.setText("friend@test.local");
        window.txtFrom.setText("reader@test.local");
        window.mnuFileSendMessage_Click();
        return sentHtml();
    }

    QStringList told;
};

TEST_F(ComposerBoundedPage, AReplyToAShortenedPageIsToldAndSendsTheKeptPartWithoutTheNote) {
    const QByteArray sent = replyAndSend(pageBeyondTheBounds());
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].contains("shortened")) << told[0].toStdString();
    EXPECT_EQ(dialogs.shown.value(0).style, platform::vbExclamation);

    EXPECT_TRUE(sent.contains("My answer"));
    EXPECT_TRUE(sent.contains("Start of the long letter"));
    EXPECT_FALSE(sent.contains("End of the long letter"));
    EXPECT_FALSE(sent.contains("shortened")) << sent.right(400).toStdString();
}

TEST_F(ComposerBoundedPage, AReplyToAPageWithinTheBoundsSaysNothingAndSendsItWhole) {
    const QByteArray sent =
        replyAndSend("<html><body><p>Start of a short letter</p><p>Its end</p></body></html>");
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    EXPECT_TRUE(sent.contains("My answer"));
    EXPECT_TRUE(sent.contains("Its end"));
}

// What the page holds of U+200B, written as a character or as a reference.
bool holdsZeroWidthSpace(const QByteArray& html) {
    return html.contains("\xE2\x80\x8B") || html.contains("&#8203;") || html.contains("&#x200b;") ||
           html.contains("&#x200B;");
}

TEST_F(ComposerBoundedPage, WhatGoesOutHoldsOnlyWhatThePageAndTheUserWrote) {
    const QByteArray word(1500, 'w');
    const struct {
        const char* what;
        QByteArray page;
        QByteArray kept; // what of the page goes out as it stands
        bool zeroWidth;  // the page holds U+200B of its own
    } cases[] = {
        {"a long word", "<p>Before " + word + " after</p>", word, false},
        {"a long word on a page that was shortened",
         "<p>Before " + word + " after</p>" + pageBeyondTheBounds(), word, false},
        {"a page with a zero-width space of its own", "<p>zero&#8203;width and " + word + "</p>",
         word, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clear();
        const QByteArray sent = replyAndSend(c.page);
        EXPECT_TRUE(sent.contains("My answer"));
        EXPECT_TRUE(sent.contains(c.kept));
        EXPECT_EQ(holdsZeroWidthSpace(sent), c.zeroWidth);
    }
}

// A sheet linked or written inside the body leaves what follows it in what is forwarded.
TEST_F(ComposerBoundedPage, AForwardOfAPageWithSheetsInItsBodyKeepsItsLastLine) {
    const QByteArray sent = replyAndSend(
        "<html><head><title>News</title></head><body><p>The first line.</p>"
        "<style>p { margin: 0 }</style><link rel=stylesheet href='http://x.test/s.css'>"
        "<p>The last line of the page.</p></body></html>",
        true);
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    EXPECT_TRUE(sent.contains("The first line."));
    EXPECT_TRUE(sent.contains("The last line of the page.")) << sent.toStdString();
}

} // namespace
