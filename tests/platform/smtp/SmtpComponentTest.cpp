/*
 * Checks the rules of SmtpComponent through components made by FakeSmtp: defaults, what Clear
 * keeps, how a body is stored or loaded, and which result code a bad setting gives. Most tests
 * start from ready(), whose component would send with result 0, and then change one thing, so a
 * different code comes from that change. The last two tests check the fake itself, which records
 * sends and can be told their results.
 */
#include "platform/smtp/SmtpComponent.h"
#include "tests/support/FakeSmtp.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::FakeSmtp;

namespace {

// A component whose message passes every check before sending.
std::unique_ptr<SmtpComponent> ready(FakeSmtp& fake) {
    auto smtp = fake.create();
    smtp->setMailServer("mail.example.com");
    smtp->setFrom("me@example.com");
    smtp->AddRecipient("", "you@example.com", SmtpComponent::To);
    return smtp;
}

} // namespace

TEST(SmtpComponent, StartsWithPort25AndPlainText) {
    FakeSmtp fake;
    auto smtp = fake.create();
    EXPECT_EQ(smtp->Port(), 25);
    EXPECT_EQ(smtp->TextFormat(), 1);
    EXPECT_EQ(smtp->HtmlFormat(), 0);
    EXPECT_EQ(smtp->AuthMode(), 0);
    // Port 0 stands for the default, which effectivePort() supplies.
    smtp->setPort(0);
    EXPECT_EQ(smtp->effectivePort(), 25);
}

TEST(SmtpComponent, ClearRemovesRecipientsAndAttachmentsOnly) {
    FakeSmtp fake;
    auto smtp = ready(fake);
    smtp->setTextFormat(0);
    smtp->setHtmlFormat(1);
    smtp->setSubject("S");
    smtp->setBodyText("B");
    smtp->AddAttachment("/x/a.gif", "", SmtpComponent::InlineImage);
    // 3 covers recipients and attachments together. Sender, subject, body and format stay, so the
    // same component can go on to its next message.
    smtp->Clear(3);
    EXPECT_TRUE(smtp->recipients().isEmpty());
    EXPECT_TRUE(smtp->attachments().isEmpty());
    EXPECT_EQ(smtp->From(), "me@example.com");
    EXPECT_EQ(smtp->Subject(), "S");
    EXPECT_EQ(smtp->BodyText(), "B");
    EXPECT_TRUE(smtp->isHtml());
}

TEST(SmtpComponent, BodyReadsBackExactlyWhatWasWrittenOrLoaded) {
    FakeSmtp fake;
    auto smtp = fake.create();
    // Mixed line ends, trailing blanks and non-ASCII letters show up a body that is normalised or
    // trimmed on its way.
    const QString text = QString::fromUtf8("a\r\nb\rc\nd  \tÄ€\r\n");
    smtp->setBodyText(text);
    EXPECT_EQ(smtp->BodyText(), text);

    testing_support::TempFolder folder;
    EXPECT_TRUE(smtp->BodyFromFile(folder.write("utf8.txt", text.toUtf8())));
    EXPECT_EQ(smtp->BodyText(), text);
    // A lone E9 byte is not valid UTF-8, so the loader must fall back to a single-byte character
    // set, where it is é.
    EXPECT_TRUE(smtp->BodyFromFile(folder.write("ansi.htm", "caf\xe9")));
    EXPECT_EQ(smtp->BodyText(), QString::fromUtf8("café"));
}

TEST(SmtpComponent, AnUnreadableBodyLeavesNoOldBodyAndBlocksSendsUntilReplaced) {
    FakeSmtp fake;
    auto smtp = ready(fake);
    testing_support::TempFolder folder;
    smtp->setBodyText("previous message");
    EXPECT_FALSE(smtp->BodyFromFile(folder.file("missing.txt")));
    EXPECT_EQ(smtp->BodyText(), "");
    EXPECT_EQ(smtp->Send(), 10);
    // The second send shows that a refused one does not lift the block.
    EXPECT_EQ(smtp->Send(), 10);

    testing_support::FaultyFileSystem faulty;
    ScopedService<FileSystem> seam(faulty);
    // Here the file exists and its read fails, a different path from the missing file above with
    // the same outcome.
    faulty.failOn(testing_support::FsOp::Read, "body.txt");
    const QString body = folder.write("body.txt", "text");
    smtp->setBodyText("again");
    EXPECT_FALSE(smtp->BodyFromFile(body));
    EXPECT_EQ(smtp->BodyText(), "");
    EXPECT_EQ(smtp->Send(), 10);
    // Setting a new body is what lifts the block.
    smtp->setBodyText("replaced");
    EXPECT_EQ(smtp->Send(), 0);
}

// `plain` is the verdict for a bare address and for a recipient, `sender` the one for setFrom. The
// last case passes its length, 6, so that the text runs on past the NUL in its middle.
TEST(SmtpComponent, AddressesThatCouldBreakACommandOrHeaderAreRefused) {
    // A sender may also be written "Name <addr>" or "<addr>"; a recipient's address is bare.
    const struct {
        QString address;
        bool plain;
        bool sender;
    } cases[] = {
        {"a@example.com", true, true},
        {QString::fromUtf8("jö@exämple.de"), true, true},
        {"", false, false},
        {"a@example.com\r\nRCPT TO:<x@y.z>", false, false},
        {"a@example.com\n", false, false},
        {"a@example.com\r", false, false},
        {"<a@example.com>", false, true},
        {"Name <a@example.com>", false, true},
        {"Name\r\nBcc: x@y.z <a@example.com>", false, false},
        {"a@example.com>", false, false},
        {"a b@example.com", false, false},
        {"a\t@example.com", false, false},
        {QString::fromLatin1("a\0@x.y", 6), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPlainAddress(c.address), c.plain) << c.address.toStdString();

        FakeSmtp fake;
        auto asSender = ready(fake);
        asSender->setFrom(c.address);
        QString fault;
        // setFrom takes the bad text without complaint; the check before sending reports it as 7
        // and hands the address back in `fault`.
        EXPECT_EQ(asSender->checkBeforeSend(&fault), c.sender ? 0 : 7) << c.address.toStdString();
        EXPECT_EQ(fault, c.sender ? QString() : c.address);

        auto asRecipient = ready(fake);
        EXPECT_EQ(asRecipient->AddRecipient("", c.address, SmtpComponent::Bcc), c.plain);
        // ready() has already added a good recipient, yet one refused address still gives 8: it
        // blocks the whole send instead of being dropped quietly.
        EXPECT_EQ(asRecipient->checkBeforeSend(), c.plain ? 0 : 8) << c.address.toStdString();
    }
}

// The codes tell the causes apart: 15 for no server name, 17 for a malformed one, 9 for a port
// above 65535, 8 for recipients and 7 for the sender. A recipient of unknown type gives 8 even
// beside a valid one.
TEST(SmtpComponent, ChecksBeforeSendingFindWhatCannotGoOut) {
    const struct {
        const char* what;
        std::function<void(SmtpComponent&)> change;
        int code;
    } cases[] = {
        {"ready", [](SmtpComponent&) {}, 0},
        {"no server", [](SmtpComponent& s) { s.setMailServer(""); }, 15},
        {"blank server", [](SmtpComponent& s) { s.setMailServer("  "); }, 15},
        {"server with a path", [](SmtpComponent& s) { s.setMailServer("evil.com/x"); }, 17},
        {"server with a user", [](SmtpComponent& s) { s.setMailServer("u@evil.com"); }, 17},
        {"IPv6 server", [](SmtpComponent& s) { s.setMailServer("::1"); }, 0},
        {"port too high", [](SmtpComponent& s) { s.setPort(70000); }, 9},
        {"no recipient", [](SmtpComponent& s) { s.Clear(SmtpComponent::ClearRecipients); }, 8},
        {"unknown recipient type", [](SmtpComponent& s) { s.AddRecipient("", "a@b.c", 4); }, 8},
        {"no sender", [](SmtpComponent& s) { s.setFrom(""); }, 7},
    };
    for (const auto& c : cases) {
        FakeSmtp fake;
        // A fresh component for each case keeps one change from hiding another.
        auto smtp = ready(fake);
        c.change(*smtp);
        EXPECT_EQ(smtp->checkBeforeSend(), c.code) << c.what;
    }
}

TEST(SmtpComponent, TheFakeRecordsSendsAndHonoursCancel) {
    FakeSmtp fake;
    // One scripted result: the first send takes the 8, and the next falls back to 0.
    fake.results = {8};
    {
        auto smtp = ready(fake);
        smtp->setSubject("S");
        QList<QPair<qint64, qint64>> events;
        QObject::connect(smtp.get(), &SmtpComponent::Progress, [&](qint64 v, qint64 m) {
            events.append({v, m});
        });
        EXPECT_EQ(smtp->Send(), 8);
        EXPECT_EQ(smtp->Send(), 0);
        // A completed send ends its progress with the value equal to the maximum.
        EXPECT_EQ(events.last().first, events.last().second);
        // A cancel between sends is counted by the fake; the one made during a send gives 20.
        smtp->Cancel();
        fake.duringSend = [](SmtpComponent& s) { s.Cancel(); };
        EXPECT_EQ(smtp->Send(), 20);
    }
    // The component is gone by now, but the fake still holds its records, the cancelled send
    // included.
    ASSERT_EQ(fake.sends.size(), 3);
    EXPECT_EQ(fake.sends[0].subject, "S");
    EXPECT_EQ(fake.sends[0].addresses(SmtpComponent::To), QStringList{"you@example.com"});
    EXPECT_EQ(fake.cancelsOutsideSend, 1);
}

TEST(SmtpComponent, TheFakeRefusesAnUnreadableAttachmentAsTheRealOneDoes) {
    FakeSmtp fake;
    testing_support::TempFolder folder;
    auto smtp = ready(fake);
    smtp->AddAttachment(folder.write("there.txt", "x"), "", 0);
    EXPECT_EQ(smtp->Send(), 0);
    // The readable file is still attached, so a single unreadable one is enough to fail the send
    // with 10.
    smtp->AddAttachment(folder.file("gone.pdf"), "", 0);
    EXPECT_EQ(smtp->Send(), 10);
    ASSERT_EQ(fake.sends.size(), 2);
    // The refused send is recorded too, with its result.
    EXPECT_EQ(fake.sends[1].result, 10);
}
