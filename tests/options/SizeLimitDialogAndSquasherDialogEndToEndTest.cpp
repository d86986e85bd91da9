// The size limit and the squasher set through their dialogs, then a whole pickup from a real
// dovecot whose forwarding filter sends on through aiosmtpd: a 2 MB attachment stays behind a
// 1.5 mb limit chosen under a decimal-comma locale, and a squash recipient gets a copy within
// its length. Both servers start once for the binary.
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "options/frmAttachmentsSize.h"
#include "options/frmSquasher.h"
#include "platform/TextFile.h"
#include "tests/options/LocalServerComms.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/options/PickerScript.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/SmtpServerEnvironment.h"

#include <QLocale>

using namespace testing_support;

namespace {

// The tests reach the server through this pointer, which stays null until the environment has been
// set up.
SmtpTestServer* smtp = nullptr;

// Initialising this variable registers the environment before any test runs, and googletest takes
// over its ownership.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(smtp, SmtpTestServer::Options{}));

// A message with a 2,000,000-byte attachment and a small one.
QByteArray mailWithLargeAttachment() {
    QByteArray raw = "From: bert@y.org\r\nTo: ann@x.org\r\nSubject: Photos\r\n"
                     "Date: Sat, 9 Mar 2024 14:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                     "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                     "--b\r\nContent-Type: text/plain\r\n\r\nTwo files.\r\n";
    raw += "--b\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64"
           "\r\nContent-Disposition: attachment; filename=\"large.bin\"\r\n\r\n";
    // Base64 turns 2,000,000 bytes into 2,666,668 characters.
    const QByteArray encoded = QByteArray(2000000, 'x').toBase64();
    // Split into lines of 76 characters, as MIME requires at most. That makes 35,088 lines, the
    // last of 56, which mid() cuts off at the end of the data.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        raw += encoded.mid(at, 76) + "\r\n";
    // The small part comes after the large one, so the copy has to go on past the part that is
    // left out.
    raw += "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; "
           "filename=\"small.txt\"\r\n\r\nsmall\r\n--b--\r\n";
    return raw;
}

// The body text is 82 characters, about twice the 40 allowed below, so it cannot pass uncut.
const QByteArray kLongMail =
    "From: bert@y.org\r\nTo: ann@x.org\r\nSubject: Tomorrow\r\n"
    "Date: Sat, 9 Mar 2024 14:00:00 +0000\r\n\r\n"
    "Meet me at the station at noon tomorrow, and please bring the tickets and the map.\r\n";

class SizeLimitDialogAndSquasherDialogEndToEnd : public OptionsDialogFixture {
protected:
    // A mailbox of the test's own on dovecot holding `message`, whose one filter forwards every
    // message to `forwardTo`.
    void setUpMailbox(const QByteArray& message, const QString& forwardTo) {
        DovecotServer& pop = DovecotServer::shared();
        // A fatal assertion returns from the function it stands in, so this helper must return
        // void.
        ASSERT_TRUE(pop.error().isEmpty()) << pop.error().toStdString();
        // The name comes from the running test, in lower case and cut to 30 characters, which
        // gives "anattachmentabovethelimitisnot" and "asquashrecipientgetsthesquashe". The two
        // stay distinct, so the tests do not share a mailbox; a new test must differ within its
        // first 30.
        const QString user =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .toLower()
                .left(30);
        mailbox = user + "@x.org";
        pop.setUser(user, "pw");
        pop.clearMailbox(user);
        pop.deliver(user, message);
        smtp->clear();

        ASSERT_TRUE(
            writeLocalServerComms(program, mailbox, user, "pw", pop.port(), smtp->port("open")));

        main.rows = {{true, mailbox}};
        host.profileDir = core::ProfileFolder("Default");
        host.mailboxes = {mailbox};
        host.setOption("PAttachments", 0, "1");
        host.setOption("PDelete", 2, "True");
        // The recipient is the third comma-separated field. The name "All" must match the rule
        // file written next.
        host.filters.push_back({true, "All", ",," + forwardTo + ",,,,,,,,", mailbox, mailbox});
        platform::writeLines(core::ProfileFiles::current().RuleFile("All"),
                             {"True,For all messages,on"});
    }
    // setUpMailbox() has emptied the server's record, so what is returned was sent by this pickup.
    // The settings must be saved before calling it.
    QList<ReceivedMail> pickup() {
        engine::EngineState state;
        engine::CollectMailbox(host, state, mailbox, false);
        return smtp->received("open");
    }

    QString mailbox;
    RecordingEngineHost host;
};

} // namespace

TEST_F(SizeLimitDialogAndSquasherDialogEndToEnd, AnAttachmentAboveTheLimitIsNotForwarded) {
    setUpMailbox(mailWithLargeAttachment(), "fw@dest.test");
    // Set before the dialog is built. German writes the decimal as a comma, so "1.5 mb" tests that
    // the point is still understood.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    options::frmAttachmentsSize size(main);
    size.Initalise();
    size.show();
    size.Psize[1].setValue(true);
    // The limit is below the 2,000,000-byte attachment whether a megabyte is counted as 1,000,000
    // or 1,048,576 bytes.
    size.PCboMax.setText("1.5 mb");
    size.PApplyTo[0].setValue(true);
    size.Command1.click();
    // The default locale is global, so it is put back before the assertion, which could otherwise
    // leave the test with German still set.
    QLocale::setDefault(QLocale::c());
    ASSERT_FALSE(size.isVisible());

    const QList<ReceivedMail> mail = pickup();
    ASSERT_EQ(mail.size(), 1) << host.statuses.join("\n").toStdString();
    EXPECT_EQ(mail[0].rcptTos, QStringList{"fw@dest.test"});
    EXPECT_TRUE(mail[0].content.contains("small.txt"));
    EXPECT_FALSE(mail[0].content.contains("large.bin"));
    // The encoded attachment alone is over 2.6 million characters, so this shows that its data is
    // gone and not just its name.
    EXPECT_LT(mail[0].content.size(), 100000);
}

TEST_F(SizeLimitDialogAndSquasherDialogEndToEnd, ASquashRecipientGetsTheSquashedCopy) {
    setUpMailbox(kLongMail, "sms@phone.test");
    host.setOption("PSquash", 0, "1");
    options::frmSquasher squasher(main);
    squasher.Initalise();
    squasher.show();
    squasher.PTxtSquashChars.setText("40");
    squasher.PSquashFormat[2].setValue(true); // all in the body
    // Queued before Command3, whose modal picker blocks until it is closed by the Enter sent here.
    whenPickerOpens([](options::frmAddEmail& picker) {
        typeKeys(picker.Text1.widget(), "sms@phone.test");
        pressEnter(picker.Text1.widget());
    });
    squasher.Command3.click();
    squasher.Command1.click();
    ASSERT_FALSE(squasher.isVisible());

    const QList<ReceivedMail> mail = pickup();
    ASSERT_EQ(mail.size(), 1) << host.statuses.join("\n").toStdString();
    EXPECT_EQ(mail[0].rcptTos, QStringList{"sms@phone.test"});
    const QByteArray& content = mail[0].content;
    // The leading line feed and the trailing CRLF pin the whole header line, so the subject is
    // exactly "_" and the real one has moved into the body.
    EXPECT_TRUE(content.contains("\nSubject: _\r\n")) << content.toStdString();
    const qsizetype headerEnd = content.indexOf("\r\n\r\n");
    ASSERT_GE(headerEnd, 0);
    // The 4 skips the blank line that ends the headers, and trimming keeps the final line break
    // out of the length.
    const QByteArray body = content.mid(headerEnd + 4).trimmed();
    EXPECT_LE(body.size(), 40) << body.toStdString();
    // The lower bound shows that the text is cut close to the limit and not merely shortened.
    EXPECT_GE(body.size(), 30) << body.toStdString();
    // The subject comes first, followed by the text. These 23 characters fit well within the 40.
    EXPECT_TRUE(body.contains("Tomorrow Meet me at the")) << body.toStdString();
}
