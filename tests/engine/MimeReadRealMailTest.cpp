// Kinds of mail real mailboxes hold that are easy to misread, each read by the mail reader and
// then stored by a pickup: the reader's result and the stored record, page and files must agree.
#include "platform/mime/MailMessage.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/FakePop3Session.h"

#include <gtest/gtest.h>

using platform::mime::MailMessage;
using testing_support::FakePop3Server;
using testing_support::fixturePath;
using testing_support::readBytes;
using testing_support::ScreeningProfile;
using testing_support::TempFolder;

namespace {

struct File {
    const char* name;
    QByteArray content;
};

struct RealMail {
    const char* file; // under mime/realmail
    const char* subject;
    const char* fromAddr;
    bool html;
    const char* bodyHas; // a text the body holds, and so the stored page
    std::vector<File> attachments;
    bool prohibited;                // screened as a blocked ".exe"
    const char* fromName = nullptr; // the sender's name, listed when the address is empty
    const char* date = nullptr;
};

const RealMail kCases[] = {
    {"cr-line-ends.eml",
     "Figures from the old mailer",
     "old@example.org",
     false,
     "First line\r\nSecond line",
     {{"table.bin", QByteArray("\x00\x01\x02\r\n\xff\xfeT", 8)}},
     false},
    {"nul-in-fields.eml",
     "HelloWorld",
     "nul@example.org",
     false,
     "after",
     {{"bill.js.pdf", "%PDF"}},
     false},
    {"shift-jis-windows.eml",
     "①② 髙橋",
     "tanaka@example.jp",
     false,
     "①②の件、髙橋です。",
     {{"①の表.txt", "x"}},
     false},
    {"euc-kr-uhc.eml", "똠방각하 갂", "kim@example.kr", false, "갂 가나다 똠", {}, false},
    {"meta-charset.eml",
     "Page with meta charset",
     "web@example.ru",
     true,
     "<body>①日本</body>",
     {},
     false},
    {"meta-http-equiv.eml",
     "Page with http-equiv",
     "web@example.ru",
     true,
     "<body>Привет</body>",
     {},
     false},
    {"invitation.eml",
     "Invitation: Review",
     "boss@example.com",
     true,
     "<p>Review at ten</p>",
     {{"invite.ics", "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nEND:VCALENDAR\r\n"}},
     false},
    {"bidi-override-name.eml",
     "Your invoice",
     "scam@example.com",
     false,
     "See the invoice.",
     {{"invoicetxt.exe", "MZ"}, {"👩‍💻.png", "PNG"}},
     true},
    {"bidi-pop-name.eml",
     "Your parcel",
     "scam@example.com",
     false,
     "Tracking attached.",
     {{"x.exe", "MZ"}},
     true},
    // Every line ends in CR CR LF, as a gateway that turned LF into CR LF twice leaves it.
    {"crcrlf-line-ends.eml",
     "Figures through the gateway",
     "gw@example.org",
     false,
     "Dear Ann,\r\nthe figures are attached.\r\n\r\nBert",
     {{"figures.bin", QByteArray("\x00\x01\x02\r\r\n\r\n\xff\xfeQ", 11)}},
     false},
    // CR LF mail whose parts' headers end in a blank line of CR CR LF.
    {"crcrlf-part-blank-line.eml",
     "Report through the relay",
     "relay@example.org",
     false,
     "The report is attached.\r\nRegards",
     {{"report.pdf", "%PDF-1.4\r\n%\xe2\xe3\xcf\xd3\r\n"}},
     false},
    // A colon keeps what follows it, so each file keeps its ending.
    {"colon-names.eml",
     "Fw: Budget and standup",
     "planner@example.org",
     false,
     "The forwarded budget",
     {{"Re_ Budget Q3.eml", "From: cfo@example.org\r\nSubject: Re: Budget Q3\r\n\r\nApproved."},
      {"Standup 10_30.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR"},
      {"Screenshot 2025-12-05 at 10_12_33.png", "\x89PNG\r\n\x1a\n"}},
     false},
    // A comment after a value, as RFC 2045 writes one, is no part of the charset.
    {"comment-charset.eml", "Greeting", "ivan@example.ru", false, "Привет", {}, false},
    // The boundary and the charset followed by comments, a quoted name with parentheses and an
    // unquoted one followed by a comment.
    {"comment-boundary.eml",
     "Your documents",
     "billing@example.com",
     false,
     "Привет",
     {{"Invoice (2).pdf", "%PDF-1.4 invoice"}, {"setup.exe", "MZ tool"}},
     true},
    {"rfc2231-sections-out-of-order.eml",
     "Names in sections",
     "sections@example.org",
     false,
     "Two files.",
     {{"abcdefg.pdf", "%PDF one"}, {"résumé.pdf", "%PDF two"}},
     false},
    // A line that is neither a field nor its continuation ends the header: what follows is the
    // body, text or a multipart's preamble.
    {"header-no-blank-line.eml",
     "Text right after the header",
     "nora@example.org",
     false,
     "Hello Ann,\r\nthe text starts here.",
     {},
     false,
     "Nora Field",
     "Mon, 1 Dec 2025 09:00:00 +0100"},
    {"preamble-after-header.eml",
     "Your order",
     "shop@example.com",
     true,
     "<p>Your order is on its way.</p>",
     {},
     false,
     "Web Shop",
     "Mon, 1 Dec 2025 10:00:00 +0100"},
    // A first line that continues no field is dropped, not the header.
    {"folded-first-line.eml",
     "First line folded",
     "folded@example.org",
     false,
     "The header is read all the same.",
     {},
     false,
     "Folded Start",
     "Mon, 1 Dec 2025 11:00:00 +0100"},
    // A type that cannot be read is text/plain: its text is the body, not a file.
    {"type-without-subtype.eml",
     "Type without subtype",
     "typeless@example.org",
     false,
     "Plain words under a type with no subtype.",
     {},
     false},
    {"angle-type-part.eml",
     "Part typed in angles",
     "angles@example.org",
     false,
     "The report is attached.",
     {{"report.pdf", "%PDF-1.4 report"}},
     false},
    // A bounce: the sender's address is empty, its name is kept.
    {"bounce-empty-sender.eml",
     "Undelivered Mail Returned to Sender",
     "",
     false,
     "This is the mail system at host mx.example.net.",
     {},
     false,
     "Mail Delivery System",
     "Mon, 1 Dec 2025 14:00:00 +0100"},
    // A line that is no field but that fields follow to the blank line is passed over, and the
    // fields after it are read: a quoted envelope line after the envelope, first, or after a
    // relay's field; a line of a NUL; a long To that a relay broke without the blank of a fold.
    {"quoted-from-after-envelope.eml",
     "Kept in a mailbox file",
     "quinn@example.org",
     false,
     "The report from the archive.",
     {{"report.pdf", "%PDF-1.4 report"}},
     false,
     "Quinn Archive",
     "Mon, 1 Dec 2025 12:00:00 +0100"},
    {"quoted-from-first.eml",
     "Quoted envelope first",
     "quinn@example.org",
     false,
     "The report, quoted envelope first.",
     {{"report.pdf", "%PDF-1.4 report"}},
     false,
     "Quinn Archive",
     "Mon, 1 Dec 2025 12:05:00 +0100"},
    {"quoted-from-after-received.eml",
     "Quoted envelope after Received",
     "quinn@example.org",
     false,
     "The report, quoted envelope after the relay's field.",
     {{"report.pdf", "%PDF-1.4 report"}},
     false,
     "Quinn Archive",
     "Mon, 1 Dec 2025 12:10:00 +0100"},
    {"nul-line-in-header.eml",
     "A line of a NUL",
     "nils@example.org",
     false,
     "The report after a NUL line.",
     {{"report.pdf", "%PDF-1.4 report"}},
     false,
     "Nils Null",
     "Mon, 1 Dec 2025 12:15:00 +0100"},
    {"broken-fold.eml",
     "A fold the relay broke",
     "bea@example.org",
     false,
     "The report after a broken fold.",
     {{"report.pdf", "%PDF-1.4 report"}},
     false,
     "Bea Relay",
     "Mon, 1 Dec 2025 12:20:00 +0100"},
    // A part's header that its text follows directly ends there, as the message's own does: the
    // page keeps its text, and so does a file whose base64 follows its header.
    {"part-header-no-blank-line.eml",
     "Café news",
     "owner@example.org",
     true,
     "<p>Café news on a page.</p>",
     {{"menu.pdf", "%PDF-1.4 menu"}},
     false,
     "List Owner",
     "Mon, 1 Dec 2025 12:25:00 +0100"},
    // An attached message whose first line is no field keeps that line as its text.
    {"attached-message-text-first.eml",
     "Undelivered Mail Returned to Sender",
     "postmaster@example.net",
     false,
     "Your message could not be delivered.",
     {{"original.eml", "\r\nMessage removed"}},
     false,
     "Mail Delivery System",
     "Mon, 1 Dec 2025 12:30:00 +0100"},
    // A sender of encoded words and no address is listed by its name, decoded.
    {"encoded-word-sender.eml",
     "A sender without an address",
     "",
     false,
     "The sender gave no address.",
     {},
     false,
     "Zoë Bäcker",
     "Mon, 1 Dec 2025 12:35:00 +0100"},
    // A comment glued to a charset that names none is dropped; so is one glued to a boundary
    // whose lines are written without it, while a quoted boundary and one whose lines are
    // written with the comment keep theirs.
    {"glued-comment-charset.eml",
     "Glued comment on the charset",
     "ivan@example.ru",
     false,
     "Привет",
     {},
     false},
    {"glued-comment-boundary.eml",
     "Glued comment on the boundary",
     "scanner@example.org",
     true,
     "<p>The scan is attached.</p>",
     {{"scan.pdf", "%PDF-1.4 scan"}},
     false},
};

QString fixture(const RealMail& c) {
    return fixturePath(QStringLiteral("mime/realmail/") + QString::fromUtf8(c.file));
}

QStringList names(const RealMail& c) {
    QStringList list;
    for (const File& file : c.attachments)
        list.append(QString::fromUtf8(file.name));
    return list;
}

} // namespace

TEST(MimeReadRealMail, ReaderGivesTheWholeMessage) {
    TempFolder work;
    for (const RealMail& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto message = platform::mime::readMailMessageFile(fixture(c), work.path());
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Subject, QString::fromUtf8(c.subject));
        const auto header = platform::mime::readMailHeader(readBytes(fixture(c)));
        EXPECT_EQ(header.Subject, message->Subject);
        EXPECT_EQ(header.FromAddr, message->FromAddr);
        EXPECT_EQ(header.From, message->From);
        EXPECT_EQ(header.Date, message->Date);
        EXPECT_EQ(message->FromAddr, QString::fromUtf8(c.fromAddr));
        if (c.fromName) {
            EXPECT_EQ(message->From, QString::fromUtf8(c.fromName));
        }
        if (c.date) {
            EXPECT_EQ(message->Date, QString::fromUtf8(c.date));
        }
        ASSERT_EQ(message->Recipients.size(), 1);
        EXPECT_EQ(message->Recipients[0].Address, "ann@example.net");
        EXPECT_FALSE(message->Headers.contains(QChar(0)));
        // The block holds no blank line, which would end it for whoever reads it back.
        EXPECT_FALSE(message->Headers.startsWith("\r\n") || message->Headers.contains("\r\n\r\n"))
            << message->Headers.toStdString();
        EXPECT_EQ(!message->HTMLPartsDirectory.isEmpty(), c.html);
        EXPECT_TRUE(message->BodyText.contains(QString::fromUtf8(c.bodyHas)))
            << message->BodyText.toStdString();
        EXPECT_FALSE(message->Headers.contains(QString::fromUtf8(c.bodyHas)));

        QStringList read;
        for (const auto& attachment : message->Attachments)
            read.append(attachment.FileName);
        ASSERT_EQ(read, names(c));
        for (qsizetype i = 0; i < read.size(); ++i) {
            const QString path = work.file(QStringLiteral("saved%1").arg(i));
            ASSERT_TRUE(message->Attachments[i].Save(path));
            EXPECT_EQ(readBytes(path), c.attachments[size_t(i)].content) << c.attachments[i].name;
        }
    }
}

TEST(MimeReadRealMail, PickupStoresWhatTheReaderRead) {
    for (const RealMail& c : kCases) {
        SCOPED_TRACE(c.file);
        ScreeningProfile p;
        p.blockTypes({"*.exe"});
        // A message with a blocked attachment is removed although the mailbox leaves mail.
        p.quarantineActions({"PDelete,0,1"});
        FakePop3Server server;
        ASSERT_TRUE(server.addMessageFile(fixture(c), "m1"));
        ASSERT_EQ(p.pickup(server), QList<engine::StoreResult>{engine::StoreResult::Stored});
        EXPECT_EQ(server.messages.isEmpty(), c.prohibited);

        ASSERT_EQ(p.inboxLines().size(), 1);
        const auto record = store::MessageRecord::parse(p.inboxLines()[0]);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->text(store::RecordField::Subject), QString::fromUtf8(c.subject));
        EXPECT_EQ(record->From, QString::fromUtf8(*c.fromAddr ? c.fromAddr : c.fromName));
        if (c.date) {
            EXPECT_EQ(record->text(store::RecordField::Date), QString::fromUtf8(c.date));
        }
        EXPECT_EQ(record->Format, c.html ? "html" : "text");
        EXPECT_EQ(record->attachmentNames(), names(c));

        const QString profile = p.profile.path();
        // The preview shows the sender's name from the message's details.
        if (c.fromName) {
            EXPECT_TRUE(readBytes(store::MessageDataFile(profile, p.mailbox, record->Id))
                            .contains(QByteArray("From: ") + c.fromName));
        }
        const QByteArray page = readBytes(store::MessageBodyFile(profile, p.mailbox, record->Id));
        // A text page breaks the lines with tags of its own.
        for (const QByteArray& line : QByteArray(c.bodyHas).split('\n'))
            EXPECT_TRUE(page.contains(line.trimmed())) << page.toStdString();
        for (const File& file : c.attachments) {
            const QString path = store::StoredAttachmentFile(profile, p.mailbox, record->Id,
                                                             QString::fromUtf8(file.name));
            EXPECT_EQ(readBytes(path), file.content) << file.name;
        }
    }
}

// A doubled CR before LF ends one line wherever the reader meets it: in a plain-text message read
// without the parser, the same message read by the parser, its header read for the header
// download, and the text part of a multipart message.
TEST(MimeReadRealMail, ADoubledCrBeforeLfIsOneLineEnd) {
    TempFolder work;
    const QByteArray plain = "From: a@b.org\r\nTo: ann@example.net\r\nSubject: Two lines\r\n\r\n"
                             "line one\r\r\nline two\r\r\n\r\r\nline three\r\n";
    const QString text = "line one\r\nline two\r\n\r\nline three\r\n";
    const QString path = work.write("plain.eml", plain);
    for (const auto& message : {platform::mime::readMailMessage(plain, work.path()),
                                platform::mime::readMailMessageFile(path, work.path())}) {
        ASSERT_TRUE(message);
        EXPECT_EQ(message->BodyText, text);
        EXPECT_EQ(message->Subject, "Two lines");
    }
    QByteArray everywhere = plain;
    everywhere.replace("\r\n", "\r\r\n");
    const auto doubled = platform::mime::readMailMessage(everywhere, work.path());
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->BodyText, text);
    EXPECT_EQ(doubled->Headers, "From: a@b.org\r\nTo: ann@example.net\r\nSubject: Two lines\r\n");
    EXPECT_EQ(platform::mime::readMailHeader(everywhere).Subject, "Two lines");

    // In a file, the only CR CR LF standing across two of the pieces the reader checks.
    const QByteArray head = "From: a@b.org\r\nSubject: s\r\nContent-Type: multipart/mixed; "
                            "boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n";
    const qsizetype padding = 64 * 1024 - 2 - head.size();
    const QByteArray split =
        "X-Pad: " + QByteArray(padding - 9, 'p') + "\r\n" + head + "\r\r\nThe text\r\n--b--\r\n";
    ASSERT_EQ(split.indexOf("\r\r\n"), 64 * 1024 - 2);
    const auto read =
        platform::mime::readMailMessageFile(work.write("split.eml", split), work.path());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->BodyText, "The text");
}
