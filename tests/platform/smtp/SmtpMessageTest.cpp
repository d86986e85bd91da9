/*
 * Builds mail messages in memory and checks the resulting bytes, with no server involved. Each
 * test takes the plain message from basic(), changes the fields it is about and passes it to
 * buildSmtpMessage. The result is then judged in two ways: parseMail shows what a receiver would
 * make of it, while searches in the raw bytes catch what a parser might forgive, such as bare line
 * breaks or a leaked address.
 */
#include "platform/smtp/SmtpMessageBuilder.h"
#include "tests/platform/smtp/ParsedMail.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

OutgoingMessage basic() {
    OutgoingMessage m;
    m.from = "sender@example.com";
    m.subject = "Hello";
    m.body = "Body\r\n";
    m.recipients = {{"", "to@example.com", SmtpComponent::To}};
    // A fixed time with a fixed offset keeps the Date header the same on every machine, whatever
    // its time zone.
    m.date = QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::OffsetFromUTC, 3600);
    return m;
}

OutgoingAttachment file(const char* name, const QByteArray& bytes, bool inlineImage = false,
                        const QString& header = {}) {
    return {QString::fromUtf8(name), bytes, header, inlineImage};
}

QByteArray headerBlock(const QByteArray& message) {
    // Covers the top-level headers only: the headers of the parts in a multipart message come
    // after the first blank line.
    return message.left(message.indexOf("\r\n\r\n"));
}

} // namespace

TEST(SmtpMessage, PartsAreNestedByKind) {
    const struct {
        const char* what;
        bool html;
        QList<OutgoingAttachment> attachments;
        // Brackets hold the children of a multipart. Inline pictures sit beside the HTML in
        // multipart/related, and that group becomes the first child of multipart/mixed when there
        // are ordinary attachments too.
        QString structure;
    } cases[] = {
        {"plain text", false, {}, "text/plain"},
        {"html", true, {}, "text/html"},
        {"attachments",
         false,
         {file("a.pdf", "A"), file("b.txt", "B")},
         "multipart/mixed[text/plain,application/pdf,text/plain]"},
        {"inline image",
         true,
         {file("p.gif", "GIF89a", true)},
         "multipart/related[text/html,image/gif]"},
        {"both",
         true,
         {file("a.pdf", "A"), file("p.jpg", "J", true)},
         "multipart/mixed[multipart/related[text/html,image/jpeg],application/pdf]"},
    };
    for (const auto& c : cases) {
        OutgoingMessage m = basic();
        m.html = c.html;
        m.attachments = c.attachments;
        const ParsedMail mail = parseMail(buildSmtpMessage(m));
        ASSERT_TRUE(mail.ok) << c.what;
        EXPECT_EQ(mail.structure, c.structure) << c.what;
        // The body text comes before the attachments in every row, so it is part 0 at any depth of
        // nesting.
        EXPECT_EQ(mail.parts[0].charset.toLower(), "utf-8") << c.what;
    }
}

TEST(SmtpMessage, HeadersNameToAndCcButNeverBcc) {
    OutgoingMessage m = basic();
    // The kinds are given as plain numbers: 1 is To, 2 is Cc and 3 is Bcc. They are mixed on
    // purpose, so the builder has to group them and still keep to1 ahead of to2.
    m.recipients = {{"", "to1@example.com", 1},
                    {"", "bcc@example.com", 3},
                    {"", "cc@example.com", 2},
                    {"", "to2@example.com", 1}};
    const QByteArray bytes = buildSmtpMessage(m);
    const ParsedMail mail = parseMail(bytes);
    EXPECT_EQ(mail.to, QStringList({"to1@example.com", "to2@example.com"}));
    EXPECT_EQ(mail.cc, QStringList({"cc@example.com"}));
    EXPECT_EQ(mail.from, "sender@example.com");
    EXPECT_FALSE(bytes.contains("bcc@example.com"));
    EXPECT_FALSE(headerBlock(bytes).toLower().contains("bcc:"));
    for (const char* name : {"Date", "From", "To", "Cc", "Subject", "Message-Id", "MIME-Version"})
        EXPECT_EQ(mail.countHeader(name), 1) << name;
    // The sender's own clock time is written with its offset: 09:30 at 3600 seconds east gives
    // 09:30:00 +0100, not 08:30 UTC.
    EXPECT_TRUE(headerBlock(bytes).contains("Date: Sat, 14 Mar 2026 09:30:00 +0100"));
    EXPECT_TRUE(headerBlock(bytes).contains("@example.com>"));
}

TEST(SmtpMessage, LineBreaksInHeaderTextNeverStartANewHeader) {
    OutgoingMessage m = basic();
    // Holds all three kinds of break: CRLF, a lone LF and a lone CR. Each becomes one space, so a
    // CRLF pair must not leave two.
    m.subject = "Hi\r\nBcc: victim@example.net\nX-Evil: 1\rend";
    m.recipients = {{"Name\r\nBcc: x@example.net", "to@example.com", 1}};
    m.attachments = {file("a\r\nContent-Type: text/evil.pdf", "A", false,
                          "Content-ID: <id\r\nX-Injected: 1>\r\n")};
    const QByteArray bytes = buildSmtpMessage(m);
    const ParsedMail mail = parseMail(bytes);
    EXPECT_EQ(mail.subject, "Hi Bcc: victim@example.net X-Evil: 1 end");
    // The smuggled words may stay as text inside a header; what counts is that no header line
    // begins with them.
    for (const QString& line : mail.headerLines) {
        EXPECT_FALSE(line.startsWith("Bcc", Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_FALSE(line.startsWith("X-Evil")) << line.toStdString();
    }
    EXPECT_EQ(mail.countHeader("Subject"), 1);
    // The leading line feed in the search limits it to the start of a line, as the text itself may
    // survive in the middle of one.
    EXPECT_FALSE(bytes.contains("\nX-Injected"));
    EXPECT_FALSE(bytes.contains("\nContent-Type: text/evil"));
    EXPECT_TRUE(hasOnlyCrLf(bytes));
}

TEST(SmtpMessage, EveryLineEndsInCrLfAndTheBodyArrivesAsWritten) {
    OutgoingMessage m = basic();
    const QString body = QString::fromUtf8("Grüße\r\nlone LF\nlone CR\r.starts with a dot\r\n") +
                         QString(1200, 'x') + "\r\n";
    m.body = body;
    m.subject = QString::fromUtf8("Ärger über Öl");
    // The length is given because the data begins with a NUL, which would otherwise end the string
    // at once.
    m.attachments = {file("bin.dat", QByteArray("\0\r\n\n\r\xff", 6))};
    const QByteArray bytes = buildSmtpMessage(m);
    EXPECT_TRUE(hasOnlyCrLf(bytes));
    // Splitting at LF leaves the CR on each line, so 999 bytes stand for the 998 characters a mail
    // line may have. The run of 1200 x's would break this if sent unencoded.
    for (const QByteArray& line : bytes.split('\n'))
        EXPECT_LE(line.size(), 999);
    for (char c : headerBlock(bytes))
        EXPECT_GT(uchar(c), 0) << "headers are 7-bit";
    for (char c : headerBlock(bytes))
        EXPECT_LT(uchar(c), 0x80) << "headers are 7-bit";
    const ParsedMail mail = parseMail(bytes);
    EXPECT_EQ(mail.subject, m.subject);
    QString expected = body;
    // The order matters. Pairs shrink to LF first, so that their CR is not counted as a second
    // break; then lone CRs become LF, and last every LF grows to CRLF.
    expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    EXPECT_EQ(QString::fromUtf8(mail.parts[0].bytes), expected);
    // Unlike the body, an attachment keeps its odd line breaks byte for byte.
    EXPECT_EQ(mail.parts[1].bytes, QByteArray("\0\r\n\n\r\xff", 6));
}

TEST(SmtpMessage, AttachmentsCarryTheirNameDispositionAndHeaderLine) {
    OutgoingMessage m = basic();
    m.html = true;
    m.attachments = {file("Übersicht 2026.pdf", "PDF"),
                     file("logo.gif", "GIF89a", true, "Content-ID: <logo@vantro>\r\n")};
    const QByteArray bytes = buildSmtpMessage(m);
    EXPECT_TRUE(bytes.contains("filename*=")) << "non-ASCII names use RFC 2231";
    const ParsedMail mail = parseMail(bytes);
    const ParsedPart* pdf = mail.partNamed(QString::fromUtf8("Übersicht 2026.pdf"));
    // partNamed gives a pointer, so the test has to stop here when the part was not found.
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->disposition, "attachment");
    EXPECT_EQ(pdf->bytes, "PDF");
    const ParsedPart* logo = mail.partNamed("logo.gif");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->disposition, "inline");
    // The id is compared without the angle brackets that the header line carries.
    EXPECT_EQ(logo->contentId, "logo@vantro");
    EXPECT_EQ(logo->type, "image/gif");
}
