// Send Now from the composer, through the real SMTP component, against aiosmtpd on 127.0.0.1.
#include "engine/SendErrors.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/support/SmtpServerEnvironment.h"

using namespace testing_support;

namespace {

// Null at start-up and handed to the environment registered below; the test dereferences it, so it
// can be used only once that environment has been set up.
SmtpTestServer* server = nullptr;

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new SmtpServerEnvironment(server, SmtpTestServer::Options{}));

class ComposerSendNowTest : public ComposerOpenFixture {};

TEST_F(ComposerSendNowTest, ReplyWithAttachmentReachesTheServerAndIsMarkedSent) {
    // The port is put in at run time from the running server's "open" endpoint, which is also the
    // one whose mail is read back below.
    platform::writeLines(profile() + "home/comms.mhd",
                         {QStringLiteral("pop.example,user,pw,127.0.0.1,0,110,%1,0,1,0,True,,")
                              .arg(server->port("open"))});
    // The record names the attachment report.pdf, while the file on disk carries the message id in
    // front, m1report.pdf; the two must agree for the reply to find it.
    QString received = kReceived;
    received.replace(",,8500", ",report.pdf,8500");
    write(profile() + "home/m1report.pdf", "%PDF-1.4 report");
    addMessage(store::kMailIn, received);
    dialogs.messageAnswers = {platform::vbYes};
    w.ReplyToMessage();
    editor.html = "<p>Thanks</p>";
    composer.txtFrom.setText("me@example.com");
    w.PRDelete[2].setValue(true); // sent mail is kept
    composer.mnuFileSendMessage_Click();

    const QList<ReceivedMail> mail = server->received("open");
    ASSERT_EQ(mail.size(), 1) << read(engine::MailErrorsFile()).toStdString();
    // The test fills in only From, so this recipient was put there by the reply itself.
    EXPECT_EQ(mail[0].rcptTos, QStringList{"bob@example.com"});
    EXPECT_TRUE(mail[0].content.contains("Subject: Re: Hello"));
    EXPECT_TRUE(mail[0].content.contains("report.pdf"));
    const auto record = store::MessageRecord::parse(platform::readLines(index()).value(0));
    ASSERT_TRUE(record) << read(index()).toStdString();
    // The kept copy has its own id, m11, distinct from the received m1.
    EXPECT_EQ(record->Id, "m11");
    EXPECT_EQ(record->Status, "0");
    EXPECT_FALSE(composer.isVisible());
}

} // namespace
