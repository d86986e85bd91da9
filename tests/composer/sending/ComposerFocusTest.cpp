// What a user types right after Reply or Reply All, before and after the received page is in,
// goes into the message: the keys go to whatever has the focus, as a user's do, and the bytes
// that reached aiosmtpd are read back.
#include "platform/Dialogs.h"
#include "tests/composer/sending/RealComposerFixture.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/WaitFor.h"

#include <QSignalSpy>
#include <QTest>

using namespace testing_support;

namespace {

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new SmtpServerEnvironment(server, SmtpTestServer::Options{}));

// An ordinary letter long enough to be on its way for a while after Reply.
QByteArray longLetter() {
    QByteArray html = "<html><body><p>The first line of the page.</p>";
    for (int i = 0; i < 4000; ++i)
        html +=
            "<p>Paragraph " + QByteArray::number(i) + " of a long letter, with a few words.</p>";
    return html + "<p>The last line of the page.</p></body></html>";
}

class ComposerFocus : public RealComposerFixture {
protected:
    // Keys as the user types them: to the window that has the focus, and in it to the widget
    // that has it.
    static void typeAtOnce(const char* text) {
        QTest::keyClicks(nullptr, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    }
};

TEST_F(ComposerFocus, WhatIsTypedAtOnceAfterReplyAndReplyAllIsSent) {
    const struct {
        const char* what;
        bool all;
    } replies[] = {{"Reply", false}, {"Reply All", true}};
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.what);
        server->clear();
        addMessage(store::kMailIn, kReceived);
        write(profile() + "home/m1.htm", longLetter());
        writeRecipients("home", "m1", "me@example.com; carol@example.com", "", "");
        dialogs.messageAnswers = {reply.all ? platform::vbYes : platform::vbNo};
        QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
        w.ReplyToMessage();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(pageComing()) << "the page came before the user could type";
        typeAtOnce("Typed during the load.");
        ASSERT_TRUE(complete.wait(kBackstopMs)) << "the page never came";
        typeAtOnce(" Typed after it.");
        window.txtFrom.setText("reader@test.local");
        window.mnuFileSendMessage_Click();

        const QList<ReceivedMail> received = server->received("open");
        ASSERT_EQ(received.size(), 1);
        EXPECT_TRUE(received[0].rcptTos.contains("bob@example.com"));
        EXPECT_EQ(received[0].rcptTos.contains("carol@example.com"), reply.all);
        const QByteArray sent = sentHtml();
        const qsizetype typed = sent.indexOf("Typed during the load. Typed after it.");
        EXPECT_GE(typed, 0) << sent.left(600).toStdString();
        EXPECT_LT(typed, sent.indexOf("The first line of the page."));
        EXPECT_TRUE(sent.contains("The last line of the page."));
        EXPECT_TRUE(dialogs.messages().filter("shortened").isEmpty());
    }
}

// With no one to write to, the focus goes to To, as it does once the page is in.
TEST_F(ComposerFocus, AForwardStartsInTo) {
    addMessage(store::kMailIn, kReceived);
    write(profile() + "home/m1.htm", longLetter());
    QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
    w.ForwardMessage();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typeAtOnce("friend@test.local");
    ASSERT_TRUE(complete.wait(kBackstopMs));
    EXPECT_EQ(window.txtTo.text(), "friend@test.local");
    EXPECT_EQ(window.focusWidget(), window.txtTo.widget());
}

} // namespace
