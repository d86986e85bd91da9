// A reply written on a page too large to edit in full: the user is told when the composer
// opens, and what aiosmtpd receives is the part kept, without the page view's note.
#include "engine/SendErrors.h"
#include "platform/BoundedPage.h"
#include "platform/TextEditHtmlEditor.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/platform/smtp/ParsedMail.h"
#include "tests/support/SmtpServerEnvironment.h"

#include <QTextCursor>
#include <QTextEdit>

using namespace testing_support;

namespace {

SmtpTestServer* server = nullptr;

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new SmtpServerEnvironment(server, SmtpTestServer::Options{}));

// A letter of short paragraphs, longer than any page is shown in full.
QByteArray pageBeyondTheBounds() {
    QByteArray page = "<html><body><p>Start of the long letter</p>";
    for (int i = 0; page.size() <= platform::PageBounds::kMaxChars; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " of the long letter</p>";
    return page + "<p>End of the long letter</p></body></html>";
}

class ComposerBoundedPage : public ComposerOpenFixture {
protected:
    ComposerBoundedPage() {
        server->clear();
        platform::writeLines(profile() + "home/comms.mhd",
                             {QStringLiteral("pop.example,user,pw,127.0.0.1,0,110,%1,0,1,0,True,,")
                                  .arg(server->port("open"))});
        w.PRDelete[2].setValue(true); // sent mail is kept
        composer::UseComposerWindow(&window);
    }
    ~ComposerBoundedPage() override { composer::UseComposerWindow(&composer); }

    // Replies to a received message whose page is `page`, types an answer and sends it; the
    // HTML part that reached the server.
    QByteArray replyAndSend(const QByteArray& page) {
        addMessage(store::kMailIn, kReceived);
        write(profile() + "home/m1.htm", page);
        w.ReplyToMessage();
        told = dialogs.messages();
        QTextCursor(real.textEdit()->document()).insertText("My answer");
        window.txtFrom.setText("reader@test.local");
        window.mnuFileSendMessage_Click();
        const QList<ReceivedMail> received = server->received("open");
        if (received.size() != 1) {
            ADD_FAILURE() << read(engine::MailErrorsFile()).toStdString();
            return {};
        }
        const ParsedMail mail = parseMail(received[0].content);
        for (const ParsedPart& part : mail.parts)
            if (part.type == "text/html") return part.bytes;
        ADD_FAILURE() << mail.structure.toStdString();
        return {};
    }

    platform::TextEditHtmlEditor real;
    composer::frmMessage window{&real};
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

} // namespace
