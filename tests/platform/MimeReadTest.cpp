// The message objects read from the fixture messages under tests/fixtures/mime.
#include "platform/mime/MailMessage.h"
#include "platform/mime/PlainHeaderBlock.h"
#include "platform/mime/PlainTextMessage.h"
#include "platform/mime/ValueComments.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace platform::mime;
using testing_support::fixturePath;
using testing_support::readBytes;
using testing_support::TempFolder;

namespace {

// What one attachment of a fixture must come out as. Either `size` holds the number directly, or
// it is -1 and `original` names the file that gives both the size and the bytes.
struct ExpectedAttachment {
    const char* fileName;
    // The bare id, as a page refers to it after "cid:"; empty when the attachment has none.
    const char* contentId;
    qint64 size;          // -1: the size of `original`
    const char* original; // file under mime/originals the saved bytes must equal, or nullptr
};

// One expected recipient. The list is compared by index, so the order of the rows is part of the
// expectation.
struct ExpectedRecipient {
    int type;
    const char* address;
    const char* name;
};

// One fixture file with the values its reading must give. The texts are UTF-8 literals that go
// through u8() before they are compared.
struct FixtureCase {
    const char* file;
    // Address and display name are separate fields: a sender without a name has the address here
    // and an empty `from`.
    const char* fromAddr;
    const char* from;
    const char* replyToAddr;
    const char* replyTo;
    const char* subject;
    // Compared as text, with the zone offset as written; it is not turned into a time.
    const char* date;
    // Whether the message has a page, which a reader of MailMessage sees by HTMLPartsDirectory not
    // being empty.
    bool html;
    // Line ends are CR LF even where the fixture has bare LF, as plain-lf.eml does.
    const char* body;
    // 0 in each row but that of priority-highest.eml, which expects 1.
    int priority;
    std::vector<ExpectedRecipient> recipients;
    std::vector<ExpectedAttachment> attachments;
};

// Decodes explicitly as UTF-8. For "" it gives an empty string, which Qt compares as equal to a
// null one, so a field that was never set matches an empty expectation.
QString u8(const char* text) {
    return QString::fromUtf8(text);
}

QString originalPath(const char* name) {
    return fixturePath(QStringLiteral("mime/originals/") + u8(name));
}

// The table is built on the first call and then shared by reference. Two tests run over it, so
// header-only reading and full reading are held to the same expected texts, and a new row is
// checked by both.
const std::vector<FixtureCase>& fixtureCases() {
    static const std::vector<FixtureCase> cases = {
        {"alternative.eml",
         "anna@example.org",
         "Anna Berg",
         "sales@example.org",
         "Sales Desk",
         "Quarterly figures",
         "Mon, 4 Mar 2024 10:00:00 +0100",
         true,
         "<html><body><p>Figures – café</p>\r\n<p>Second line</p></body></html>",
         0,
         {{1, "bob@example.net", "Bob"},
          {1, "carol@example.net", ""},
          {2, "dave@example.com", "Dave D."}},
         {}},
        {"plain-lf.eml",
         "bob@example.net",
         "",
         "",
         "",
         "Plain note",
         "Tue, 5 Mar 2024 08:30:00 +0000",
         false,
         "Line one\r\nLine two\r\n\r\nLast line\r\n",
         0,
         {{1, "anna@example.org", ""}},
         {}},
        {"encoded-words.eml",
         "andre@example.org",
         "André Bülow",
         "",
         "",
         "Grüße aus € Land €",
         "Wed, 6 Mar 2024 12:00:00 +0100",
         false,
         "Grüße\r\n",
         0,
         {{1, "privet@example.ru", "Привет"}, {1, "hedvika@example.cz", "Hedvika Šimková"}},
         {}},
        {"names.eml",
         "carl@example.org",
         "Carl",
         "",
         "",
         "Files with long names",
         "Thu, 7 Mar 2024 09:00:00 +0100",
         false,
         "Three files.",
         0,
         {{1, "anna@example.org", ""}},
         {{"Übersicht der Kosten€.txt", "", 3, nullptr},
          {"résumé.pdf", "", 4, nullptr},
          {"café.txt", "", 20, nullptr},
          {"passwd", "", 12, nullptr}}},
        {"inline-image.eml",
         "dora@example.org",
         "Dora",
         "",
         "",
         "Logo",
         "Fri, 8 Mar 2024 11:00:00 +0100",
         true,
         "<html><body><img src=\"cid:logo123@example.org\"></body></html>",
         0,
         {{1, "anna@example.org", ""}},
         {{"part1.png", "logo123@example.org", -1, "dot.png"}}},
        {"attachments.eml",
         "erik@example.org",
         "Erik",
         "",
         "",
         "Two attachments",
         "Sat, 9 Mar 2024 14:00:00 +0100",
         true,
         "<p>See the attached table and notes.</p>",
         0,
         {{1, "anna@example.org", ""}},
         {{"table.bin", "", -1, "table.bin"}, {"notes.txt", "", -1, "notes.txt"}}},
        {"forwarded.eml",
         "erik@example.org",
         "Erik",
         "",
         "",
         "Fwd: Original",
         "Sun, 10 Mar 2024 10:00:00 +0100",
         false,
         "See below.",
         0,
         {{1, "anna@example.org", ""}},
         {{"part1.eml", "", -1, "forwarded-inner.eml"}}},
        {"priority-highest.eml",
         "gus@example.org",
         "Gus",
         "",
         "",
         "Urgent",
         "Mon, 11 Mar 2024 07:00:00 +0100",
         false,
         "Now.\r\n",
         1,
         {{1, "anna@example.org", ""}},
         {}},
        {"group.eml",
         "hana@example.org",
         "Hana",
         "",
         "",
         "Group",
         "Tue, 12 Mar 2024 07:00:00 +0100",
         false,
         "Hello team.\r\n",
         0,
         {{2, "ann@example.org", ""},
          {2, "bc@example.org", "B, C"},
          {2, "solo@example.org", ""},
          {3, "hidden@example.org", ""}},
         {}},
        {"subject-crlf.eml",
         "eve@example.org",
         "Eve  Bcc: victim@example.org",
         "",
         "",
         "first  second tab",
         "Wed, 13 Mar 2024 07:00:00 +0100",
         false,
         "Body.\r\n",
         0,
         {{1, "anna@example.org", ""}},
         {}},
        {"truncated.eml",
         "ivo@example.org",
         "Ivo",
         "",
         "",
         "Cut short",
         "Thu, 14 Mar 2024 07:00:00 +0100",
         false,
         "Text before the cut.",
         0,
         {{1, "anna@example.org", ""}},
         {{"cut.bin", "", 9, nullptr}}},
        {"missing-boundary.eml",
         "jan@example.org",
         "Jan",
         "",
         "",
         "No boundary",
         "",
         false,
         "Text with nowhere to go.\r\n",
         0,
         {},
         {}},
        {"bad-base64.eml",
         "kim@example.org",
         "Kim",
         "",
         "",
         "Bad base64",
         "",
         false,
         "Hello world",
         0,
         {},
         {}},
        {"unknown-charset.eml",
         "lea@example.org",
         "Lea",
         "",
         "",
         "café and café",
         "",
         false,
         "café “quoted”",
         0,
         {},
         {{"utf8.txt", "", 5, nullptr}}},
        {"eightbit-headers.eml",
         "jm@example.org",
         "Jürgen Müller",
         "",
         "",
         "café “raw” and naïve",
         "Fri, 15 Mar 2024 07:00:00 +0100",
         false,
         "Body.\r\n",
         0,
         {{1, "rene@example.org", "René"}},
         {}},
        {"word-runs.eml",
         "rd@example.test",
         "René Dupont",
         "",
         "",
         "Änderung der Bestellung Nr. 12345 vom März 2024",
         "Sun, 17 Mar 2024 07:00:00 +0100",
         false,
         "Split words.\r\n",
         0,
         {{1, "jl@example.test", "José Lima"}},
         {}},
        {"extended-names.eml",
         "nina@example.org",
         "Nina",
         "",
         "",
         "Names and short groups",
         "Mon, 18 Mar 2024 07:00:00 +0100",
         false,
         "Four files.",
         0,
         {{1, "anna@example.org", ""}},
         {{"two.bin", "", 4, nullptr},
          {"three.bin", "", 5, nullptr},
          {"bill.js.pdf", "", 4, nullptr},
          {"Grüße €.txt", "", 5, nullptr},
          {"naïve.txt", "", 2, nullptr}}},
        {"no-blank-line.eml",
         "max@example.org",
         "Max",
         "",
         "",
         "Only headers",
         "Sat, 16 Mar 2024 07:00:00 +0100",
         false,
         "",
         0,
         {},
         {}},
    };
    return cases;
}

QString fixtureFile(const char* name) {
    return fixturePath(QStringLiteral("mime/") + u8(name));
}

// The header bytes as a header download gives them: up to and including the blank line.
QByteArray headerBytes(const QByteArray& raw) {
    // The cut goes after all four bytes of the blank line: in "A: b\r\n\r\nbody" the match is at 4
    // and 8 bytes are kept.
    qsizetype end = raw.indexOf("\r\n\r\n");
    if (end >= 0) return raw.left(end + 4);
    // Reached only when there is no CR LF blank line. With bare LF the separator is two bytes, so
    // "A: b\n\nbody" keeps 6. Without a blank line of either kind the whole input is header, as
    // for no-blank-line.eml.
    end = raw.indexOf("\n\n");
    return end >= 0 ? raw.left(end + 2) : raw;
}

// Serves header objects and downloaded messages alike, which is how the tests show that the two
// agree. The checks are EXPECTs, so one wrong field does not hide the others.
void expectHeaderTexts(const MailHeader& header, const FixtureCase& c) {
    EXPECT_EQ(header.FromAddr, u8(c.fromAddr));
    EXPECT_EQ(header.From, u8(c.from));
    EXPECT_EQ(header.ReplyToAddr, u8(c.replyToAddr));
    EXPECT_EQ(header.ReplyTo, u8(c.replyTo));
    EXPECT_EQ(header.Subject, u8(c.subject));
    EXPECT_EQ(header.Date, u8(c.date));
}

} // namespace

// Reads each fixture through the parser and checks the whole object, then saves its attachments.
// Folders for HTML parts are made under `work`; the attachments are written to `saved`, so the two
// cannot mix.
TEST(MimeRead, FixtureMessages) {
    TempFolder work;
    TempFolder saved;
    for (const FixtureCase& c : fixtureCases()) {
        // Adds the fixture's name to each failure reported in this round, which the bare field
        // comparisons below would not show.
        SCOPED_TRACE(c.file);
        const auto message = readMailMessageFile(fixtureFile(c.file), work.path());
        // Fatal, because the lines below dereference the pointer. It ends the whole test, so the
        // fixtures after this one are not checked in that run.
        ASSERT_TRUE(message);
        expectHeaderTexts(*message, c);
        // HTMLPartsDirectory has two uses: it names the folder of the page and, by being empty or
        // not, tells plain messages from HTML ones.
        EXPECT_EQ(!message->HTMLPartsDirectory.isEmpty(), c.html);
        EXPECT_EQ(message->BodyText, u8(c.body));
        EXPECT_EQ(message->Priority, c.priority);
        EXPECT_FALSE(message->DeleteFromServer);

        // The count has to match before the loop indexes both lists with the same i; a shorter
        // list would otherwise be read past its end.
        ASSERT_EQ(message->Recipients.size(), qsizetype(c.recipients.size()));
        for (size_t i = 0; i < c.recipients.size(); ++i) {
            EXPECT_EQ(message->Recipients[i].Type, c.recipients[i].type);
            EXPECT_EQ(message->Recipients[i].Address, u8(c.recipients[i].address));
            EXPECT_EQ(message->Recipients[i].Name, u8(c.recipients[i].name));
        }

        // Fatal for the same reason as the recipient count.
        ASSERT_EQ(message->Attachments.size(), qsizetype(c.attachments.size()));
        for (size_t i = 0; i < c.attachments.size(); ++i) {
            const ExpectedAttachment& expected = c.attachments[i];
            const MailAttachment& attachment = message->Attachments[i];
            SCOPED_TRACE(expected.fileName);
            EXPECT_EQ(attachment.FileName, u8(expected.fileName));
            EXPECT_EQ(attachment.ContentID, u8(expected.contentId));
            // Left empty when the row names no original; such rows give a size of 0 or more, so
            // the empty array's size is not used below.
            const QByteArray original =
                expected.original ? readBytes(originalPath(expected.original)) : QByteArray();
            // The size is that of the decoded content, not of its encoded form in the message. For
            // table.bin the row says -1 and the original file's length counts; for cut.bin the
            // row's own 9 does.
            EXPECT_EQ(attachment.size(), expected.size >= 0 ? expected.size : original.size());
            // The index in front keeps two attachments of one message apart even if they carry the
            // same name.
            const QString target = saved.file(QString::number(i) + attachment.FileName);
            ASSERT_TRUE(attachment.Save(target, 1));
            // Ties the size the object reports to what really lands on disk, also for rows without
            // an original to compare.
            EXPECT_EQ(QFileInfo(target).size(), attachment.size());
            if (expected.original) {
                EXPECT_EQ(readBytes(target), original);
            }
        }
    }
}

// Reads each fixture in three ways: the header bytes alone, the whole message handed to the header
// reader, and the full message. All three must give the same texts, so what a list shows from a
// header does not change once the message is downloaded.
TEST(MimeRead, HeaderObjectAgreesWithDownloadedMessage) {
    TempFolder work;
    for (const FixtureCase& c : fixtureCases()) {
        SCOPED_TRACE(c.file);
        const QByteArray raw = readBytes(fixtureFile(c.file));
        const MailHeader fromTop = readMailHeader(headerBytes(raw));
        expectHeaderTexts(fromTop, c);
        // With the body still attached, the header reader has to stop at the blank line by itself;
        // body lines that look like fields must not get into the texts.
        expectHeaderTexts(readMailHeader(raw), c);
        const auto message = readMailMessage(raw, work.path());
        expectHeaderTexts(*message, c);
    }
}

// The message as the parser reads it: a message read from its file always goes through the
// parser, where one in memory may be read without it.
std::shared_ptr<MailMessage> parserRead(const QByteArray& raw, const TempFolder& work) {
    // Uses one file name for each call, so the thousands of generated messages do not pile up in
    // the folder.
    return readMailMessageFile(work.write(QStringLiteral("raw.eml"), raw), work.path());
}

// The header download reads a plain header block without the parser; for any block it takes,
// the texts must be the parser's, which the downloaded message gets.
void expectSameHeaderTexts(const QByteArray& raw, const TempFolder& work) {
    // Percent-encoding makes control and 8-bit bytes visible in a failure report, where "a\r\n"
    // shows as a%0D%0A. The characters listed are left as they are to keep the header readable.
    // The trace copies the text, so the temporary may go at the end of the statement.
    SCOPED_TRACE(raw.toPercentEncoding(" :<>@,;\"'=?-_.()[]").constData());
    // Nothing here asks which way the block was read. The comparison has to hold for blocks the
    // quick reader declines as well, so any bytes may be passed in.
    const MailHeader top = readMailHeader(raw);
    const auto parsed = parserRead(raw, work);
    EXPECT_EQ(top.FromAddr, parsed->FromAddr);
    EXPECT_EQ(top.From, parsed->From);
    EXPECT_EQ(top.ReplyToAddr, parsed->ReplyToAddr);
    EXPECT_EQ(top.ReplyTo, parsed->ReplyTo);
    EXPECT_EQ(top.Subject, parsed->Subject);
    EXPECT_EQ(top.Date, parsed->Date);
}

// Checks two things: which blocks the quick reader takes, by a table, and that its texts equal the
// parser's, by the table and by random blocks.
TEST(MimeRead, PlainHeaderBlocksAreReadAsTheParserReadsThem) {
    TempFolder work;
    struct Case {
        QByteArray raw;
        bool plain; // read without the parser
    };
    // The quick reader declines a block with a line that is neither a field nor a continuation,
    // with a CR that has no LF after it, or with a NUL. It still takes an empty block, one without
    // a closing blank line, and one with a line of blanks only, which continues the field before
    // it instead of ending the header. The NUL row passes its length, 12 + 1 + 6 + 2 + 13 + 4 =
    // 38, since the literal would otherwise end at the NUL.
    const Case cases[] = {
        {"From: Anna <a@x.org>\r\nSubject: hi\r\n there\r\nDate: Mon, 1 Jan 2024\r\n\r\n", true},
        {"Subject:   spaced  \r\nSUBJECT: second\r\nfrom:b@x.org\r\n\r\n", true},
        {"From: a@x.org\nSubject: lf only\n\tfolded\n\nbody\n", true},
        {"From: a@x.org\r\nSubject: x\r\n   \r\nDate: d\r\n\r\n", true},
        {"From: a@x.org\r\nSubject: no end", true},
        {"From: \"Berg, Anna\" <a@x.org>, b@x.org\r\nFrom: c@x.org\r\n\r\n", true},
        {"From: team: a@x.org, b@x.org;\r\nReply-To: =?utf-8?q?J=C3=BCrgen?= <j@x.org>\r\n\r\n",
         true},
        {"Subject: =?iso-8859-1?q?caf=E9?= =?utf-8?b?w6k=?=\r\n\r\n", true},
        {"Subject: J\xc3\xbcrgen \xe9t\xe9\r\nFrom: M\xfcller <m@x.org>\r\n\r\n", true},
        {"From:\r\nSubject:\r\nDate:\r\n\r\n", true},
        {"X-Long: " + QByteArray(5000, 'w') + "\r\nSubject: after\r\n\r\n", true},
        {"", true},
        {"\r\nSubject: in the body\r\n", true},
        {"From a@x.org Mon Jan  1 00:00:00 2024\r\nSubject: mbox\r\n\r\n", false},
        {"From: a@x.org\r\nSub ject: x\r\nSubject: y\r\n\r\n", false},
        {"Subject : spaced name\r\n\r\n", false},
        {" leading continuation\r\nFrom: a@x.org\r\n\r\n", false},
        {"From: a@x.org\r\n:empty name\r\nSubject: x\r\n\r\n", false},
        {"From: a@x.org\rSubject: lone CR\r\r", false},
        {"From: a@x.org\r\nSubject: a\r b\r\n\r\n", false},
        {QByteArray("Subject: nul\0inside\r\nFrom: a@x.org\r\n\r\n", 38), false},
    };
    for (const Case& c : cases) {
        // Equal texts alone would also come out if each block were left to the parser. This line
        // pins that the plain ones really take the short way and the others do not.
        EXPECT_EQ(PlainHeaderBlock::read(c.raw).has_value(), c.plain) << c.raw.constData();
        expectSameHeaderTexts(c.raw, work);
    }

    // Blocks put together from the pieces that tell readers apart.
    const QByteArray pieces[] = {"From",     "Subject",     "Date",
                                 "Reply-To", "X-A",         ":",
                                 ": ",       " ",           "\t",
                                 "\r\n",     "\n",          "\r",
                                 "a@x.org",  "<b@y.org>",   "\"Q, R\"",
                                 ",",        ";",           "=?utf-8?q?=C3=A9?=",
                                 "=?x?b?",   "\xe9",        "\xc3\xa9",
                                 "(c)",      "g: a@x.org;", "Mon, 2 Jan 2023 10:00 +0100",
                                 "\r\n\r\n"};
    // A fixed seed gives the same blocks in each run, so a failure can be repeated.
    QRandomGenerator random(57);
    for (int n = 0; n < 3000; ++n) {
        QByteArray raw;
        // The upper bound is exclusive: a block has 1 to 23 pieces. Since CR, LF and blanks are
        // pieces of their own, stray line ends, folds and broken field names come up by chance.
        for (int k = random.bounded(1, 24); k > 0; --k)
            raw += pieces[random.bounded(int(std::size(pieces)))];
        expectSameHeaderTexts(raw, work);
        // Stops at the first block that differs instead of reporting thousands. HasFailure covers
        // the whole test, so after a failure in the table above only one random block is tried.
        if (HasFailure()) break;
    }
}

// A message of one plain-text part is read without the parser; whatever it takes must come out
// as the parser's reading of it.
void expectReadAsTheParserReadsIt(const QByteArray& raw, const TempFolder& work) {
    SCOPED_TRACE(raw.toPercentEncoding(" :<>@,;\"'=?-_.()[]/").constData());
    // From memory, so the reader is free to skip the parser; the next line forces the same bytes
    // through it by way of a file.
    const auto fast = readMailMessage(raw, work.path());
    const auto parsed = parserRead(raw, work);
    // Inside a helper a failed ASSERT returns only from the helper. The calling test goes on, and
    // its own HasFailure check ends the random loop.
    ASSERT_TRUE(fast && parsed);
    EXPECT_EQ(fast->FromAddr, parsed->FromAddr);
    EXPECT_EQ(fast->From, parsed->From);
    EXPECT_EQ(fast->ReplyToAddr, parsed->ReplyToAddr);
    EXPECT_EQ(fast->ReplyTo, parsed->ReplyTo);
    EXPECT_EQ(fast->Subject, parsed->Subject);
    EXPECT_EQ(fast->Date, parsed->Date);
    // The raw header text must match too, not only the values taken from it, so both ways have to
    // cut the block at the same place and write line ends alike.
    EXPECT_EQ(fast->Headers, parsed->Headers);
    EXPECT_EQ(fast->Priority, parsed->Priority);
    EXPECT_EQ(fast->BodyText, parsed->BodyText);
    // Only whether there is a folder can be compared: two messages alive at once have different
    // folders, so the paths themselves would differ.
    EXPECT_EQ(fast->HTMLPartsDirectory.isEmpty(), parsed->HTMLPartsDirectory.isEmpty());
    // Both loops below index two lists at once, so each is guarded by a fatal comparison of the
    // sizes.
    ASSERT_EQ(fast->Recipients.size(), parsed->Recipients.size());
    for (qsizetype i = 0; i < fast->Recipients.size(); ++i) {
        EXPECT_EQ(fast->Recipients[i].Type, parsed->Recipients[i].Type);
        EXPECT_EQ(fast->Recipients[i].Address, parsed->Recipients[i].Address);
        EXPECT_EQ(fast->Recipients[i].Name, parsed->Recipients[i].Name);
    }
    ASSERT_EQ(fast->Attachments.size(), parsed->Attachments.size());
    for (qsizetype i = 0; i < fast->Attachments.size(); ++i)
        EXPECT_EQ(fast->Attachments[i].FileName, parsed->Attachments[i].FileName);
}

// The same plan as for header blocks, now for whole messages: a table fixes which ones skip the
// parser, and random messages look for any difference between the two readings.
TEST(MimeRead, PlainTextMessagesAreReadAsTheParserReadsThem) {
    TempFolder work;
    struct Case {
        QByteArray raw;
        bool plain; // read without the parser
    };
    // Ends after a complete field line and without a blank line, so a case may add more fields or
    // start with "\r\n" to close the header at once.
    const QByteArray from = "From: Anna <a@x.org>\r\nTo: b@x.org, \"C, D\" <c@x.org>\r\n";
    // The parser is needed for a type other than text/plain, a repeated or incomplete type, an
    // extended or encoded parameter, base64 or quoted-printable, a Content-Disposition, a NUL, and
    // a header the block reader declines. An unknown charset does not need it, nor does a lone CR
    // in the body, though one in the header does. Empty input differs between the two readers:
    // taken as a header block, declined as a message.
    const Case cases[] = {
        {from + "Subject: hi\r\n\r\nline one\r\nline two\r\n", true},
        {from + "\r\nno end of line", true},
        {from + "Cc: e@x.org\nBcc: f@x.org\nX-Priority: 2 (High)\n\nlf only\n\nlast\n", true},
        {"Content-Type: text/plain; charset=iso-8859-1\r\n\r\ncaf\xe9\r\n", true},
        {"Content-Type: TEXT/Plain;\r\n charset=\"utf-8\"; format=flowed\r\n\r\ncaf\xc3\xa9\r\n",
         true},
        {"Content-Type: text/plain; charset=windows-1252\r\n\r\n\x93q\x94\r\n", true},
        {"Content-Type: text/plain; charset=no-such-set\r\n\r\nJ\xc3\xbcrgen \xe9t\xe9\r\n", true},
        {"Content-Transfer-Encoding: 8BIT\r\nMIME-Version: 1.0\r\n\r\n\xc3\xa9\r\n", true},
        {"Subject: lone\r\n\r\nCR\rinside\r\nand LF\nmixed\r\n", true},
        {"Subject: doubled\r\n\r\nCR CR LF\r\r\nends\r\r\r\none line\r\r\n", true},
        {"Subject: doubled\r\r\nTo: b@x.org\r\r\n\r\r\neverywhere\r\r\n", false},
        {"Subject: a\r\n\r\n\r\n\r\nblank lines first\r\n.\r\n..dots\r\n", true},
        {"Subject: all header\r\n", true},
        {"Subject: x\r\n   \r\nDate: d\r\n\r\nbody\r\n", true},
        {"X-MSMail-Priority: Low\r\nImportance: high\r\n\r\nb\r\n", true},
        {"\r\nbody without a header\r\n", true},
        {"Content-Type: text/html\r\n\r\n<p>page</p>\r\n", false},
        {"Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nx\r\n--b--\r\n", false},
        {"Content-Type: text\r\n\r\nno subtype\r\n", false},
        {"Content-Type: text/plain\r\nContent-Type: text/html\r\n\r\ntwo types\r\n", false},
        {"Content-Type: text/plain; charset*=utf-8''caf%C3%A9\r\n\r\nx\r\n", false},
        {"Content-Type: text/plain; name=\"=?utf-8?q?a?=\"\r\n\r\nx\r\n", false},
        {"Content-Transfer-Encoding: quoted-printable\r\n\r\ncaf=C3=A9\r\n", false},
        {"Content-Transfer-Encoding: base64\r\n\r\nY2Fmw6k=\r\n", false},
        {"Content-Disposition: attachment; filename=a.txt\r\n\r\nfile\r\n", false},
        {QByteArray("Subject: nul\r\n\r\nbody\0with a NUL\r\n", 32), false},
        {"From a@x.org Mon Jan  1 00:00:00 2024\r\nSubject: mbox\r\n\r\nx\r\n", false},
        {"Subject: a\rb\r\n\r\nlone CR in the block\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Pins the choice of reader separately, because the comparison that follows would pass
        // just as well if the short way were never used.
        EXPECT_EQ(PlainTextMessage::read(c.raw).has_value(), c.plain) << c.raw.constData();
        expectReadAsTheParserReadsIt(c.raw, work);
    }

    // Messages put together from the pieces that tell readers apart.
    const QByteArray fields[] = {"From: a@x.org",
                                 "To: \"Q, R\" <q@x.org>, g: h@x.org;",
                                 "Cc: =?utf-8?q?J=C3=BCrgen?= <j@x.org>",
                                 "Subject: s\xe9",
                                 "Date: Mon, 2 Jan 2023 10:00 +0100",
                                 "X-Priority: 4",
                                 "Content-Type: text/plain",
                                 "Content-Type: text/plain; charset=utf-8",
                                 "Content-Type: text/plain; charset=\"iso-8859-2\"",
                                 "Content-type: Text/Plain (note)",
                                 "Content-Type: text/plain; charset=utf-8; charset=latin1",
                                 "Content-Type: text/html",
                                 "Content-Type: ;",
                                 "Content-Type: text/plain;\r\n\tcharset=us-ascii",
                                 "Content-Transfer-Encoding: 7bit",
                                 "Content-Transfer-Encoding:  Binary ",
                                 "Content-Transfer-Encoding: x-unknown",
                                 "MIME-Version: 1.0",
                                 " folded on"};
    // CR and LF are separate pieces here, so they meet as "\r\n", "\n\r" or "\r\r\n" and also
    // stand alone, and the 8-bit pieces are valid UTF-8 in one case and not in the other.
    const QByteArray bodies[] = {"text", "caf\xc3\xa9", "caf\xe9", "\r\n",          "\n", "\r",
                                 ".",    " ",           "--b",     "=?utf-8?q?x?=", "\t", "From x"};
    QRandomGenerator random(57);
    for (int n = 0; n < 2000; ++n) {
        QByteArray raw;
        // Gives 0 to 5 fields. With none, the message begins with its blank line or directly with
        // body pieces. The field " folded on" continues the one before it, or opens the block as a
        // continuation of nothing.
        for (int k = random.bounded(0, 6); k > 0; --k)
            raw += fields[random.bounded(int(std::size(fields)))] +
                   (random.bounded(2) ? "\r\n" : "\n");
        // bounded(4) is 0 in about a quarter of the rounds. The blank line is then left out and
        // the body pieces run on as header lines, which tests where each reader ends the header.
        raw += random.bounded(4) ? "\r\n" : "";
        // Gives 0 to 11 pieces, so messages without a body come up as well.
        for (int k = random.bounded(0, 12); k > 0; --k)
            raw += bodies[random.bounded(int(std::size(bodies)))];
        expectReadAsTheParserReadsIt(raw, work);
        if (HasFailure()) break;
    }
}

TEST(MimeRead, HeadersAreTheRawBlockWithCrLf) {
    TempFolder work;
    const QByteArray crlf = readBytes(fixtureFile("alternative.eml"));
    // Adding 2 keeps the CR LF that ends the last field and leaves out the blank line, so "A:
    // b\r\n\r\nbody" gives "A: b\r\n". Headers is expected to end the same way.
    const QByteArray crlfBlock = crlf.left(crlf.indexOf("\r\n\r\n") + 2);
    EXPECT_EQ(readMailMessage(crlf, work.path())->Headers, QString::fromLatin1(crlfBlock));

    const QByteArray lf = readBytes(fixtureFile("plain-lf.eml"));
    // The bare LF form of the same cut: 1 byte more than the match keeps the last field's LF,
    // which the replacement below turns into CR LF.
    QByteArray lfBlock = lf.left(lf.indexOf("\n\n") + 1);
    lfBlock.replace("\n", "\r\n");
    const QString headers = readMailMessageFile(fixtureFile("plain-lf.eml"), work.path())->Headers;
    EXPECT_EQ(headers, QString::fromLatin1(lfBlock));
    // A folded field stays folded: its line break and the tab after it are kept, since Headers is
    // the raw block and not the unfolded values.
    EXPECT_TRUE(headers.startsWith("Received: from relay.example.net\r\n\tby pop.example.net;"));

    // 8-bit header bytes: UTF-8 where valid, else Windows-1252.
    const QString eightBit =
        readMailMessageFile(fixtureFile("eightbit-headers.eml"), work.path())->Headers;
    EXPECT_TRUE(eightBit.contains(u8("To: René <rene@example.org>\r\n")));
    EXPECT_TRUE(eightBit.contains(u8("From: Jürgen Müller")));
}

TEST(MimeRead, SavedAttachmentsSurviveTheMessageObject) {
    TempFolder work;
    TempFolder saved;
    // Declared outside the block so that it outlives the message it is copied from.
    MailAttachment kept;
    {
        const auto message = readMailMessageFile(fixtureFile("attachments.eml"), work.path());
        ASSERT_EQ(message->Attachments.size(), 2);
        // Copies the attachment only. At the end of this block the message is gone, and the copy
        // has to keep the content reachable by itself.
        kept = message->Attachments[0];
    }
    ASSERT_TRUE(kept.Save(saved.file("table.bin")));
    EXPECT_EQ(saved.read("table.bin"), readBytes(originalPath("table.bin")));
    // Saving again replaces the file.
    ASSERT_TRUE(kept.Save(saved.file("table.bin")));
    EXPECT_EQ(saved.read("table.bin"), readBytes(originalPath("table.bin")));
    // A default-built attachment has no content to write, and Save says so by returning false.
    EXPECT_FALSE(MailAttachment().Save(saved.file("none")));
}

// Follows the life of the folder: it is there with the page and its image while any copy of the
// message exists, and its files are gone after the last copy.
TEST(MimeRead, HtmlPartsFolderHoldsThePageWhileTheMessageLives) {
    TempFolder work;
    QString folder;
    {
        auto message = readMailMessageFile(fixtureFile("inline-image.eml"), work.path());
        folder = message->HTMLPartsDirectory;
        // Fatal, because with an empty name the paths built below would point to the root folder.
        ASSERT_FALSE(folder.isEmpty());
        // The slash matters: without it a neighbour whose name merely begins like the work
        // folder's would pass.
        EXPECT_TRUE(folder.startsWith(work.path() + "/"));
        // The page on disk is the UTF-8 form of BodyText, so a viewer that opens the file shows
        // the text the object holds.
        EXPECT_EQ(readBytes(folder + "/body.htm"), message->BodyText.toUtf8());
        // The image the page refers to lies beside it in the same folder, decoded, under the name
        // the attachment list gives it.
        EXPECT_EQ(readBytes(folder + "/part1.png"), readBytes(originalPath("dot.png")));

        // The copy has to share ownership of the files. If the first object removed them when it
        // is released on the next line, the copy would name a folder without a page.
        const MailMessage copy = *message;
        message.reset();
        EXPECT_TRUE(QFileInfo::exists(folder + "/body.htm")) << "a copy keeps the files";
    }
    // The copy ended with the block above, and the files with it. QDir also reports a missing
    // folder as empty, so removing the folder and clearing it both pass. Hidden files are included
    // because they would count as left behind.
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // Two HTML messages alive at once never share a folder.
    const auto first = readMailMessageFile(fixtureFile("alternative.eml"), work.path());
    // Both messages must be held at the same time; if the first were released before the second is
    // read, a folder used twice would go unnoticed.
    const auto second = readMailMessageFile(fixtureFile("inline-image.eml"), work.path());
    ASSERT_NE(first->HTMLPartsDirectory, second->HTMLPartsDirectory);
    // Read only after the second message has written its page. Both pages are called body.htm, so
    // in a shared folder this one would have been overwritten.
    EXPECT_EQ(readBytes(first->HTMLPartsDirectory + "/body.htm"), first->BodyText.toUtf8());
    EXPECT_EQ(readBytes(second->HTMLPartsDirectory + "/body.htm"), second->BodyText.toUtf8());
}

TEST(MimeRead, HtmlMessageStaysHtmlWhenItsFolderCannotBeWritten) {
    TempFolder work;
    testing_support::FaultyFileSystem faulty;
    faulty.failOn(testing_support::FsOp::MakeFolder);
    // Replaces the file system service up to the end of the test. The faulty one is declared
    // before it and so is destroyed after it, which keeps the installed service valid throughout.
    platform::ScopedService<platform::FileSystem> installed(faulty);
    const auto message = readMailMessageFile(fixtureFile("alternative.eml"), work.path());
    // The path is set although no folder could be made, because its being set is what marks the
    // message as HTML. Left empty, the page's markup would be taken for plain text.
    EXPECT_FALSE(message->HTMLPartsDirectory.isEmpty());
    EXPECT_TRUE(message->BodyText.startsWith("<html>"));
}

TEST(MimeRead, MissingFileGivesNoMessageButAnEmptyFileAnEmptyOne) {
    TempFolder work;
    // A null pointer is kept for a file that could not be read. An empty file was read, so it
    // gives an object with nothing in it, and callers can tell the two apart.
    EXPECT_EQ(readMailMessageFile(work.file("missing.eml"), work.path()), nullptr);
    const auto message = readMailMessageFile(work.write("empty.eml", ""), work.path());
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->Headers.isEmpty());
    EXPECT_TRUE(message->BodyText.isEmpty());
    EXPECT_TRUE(message->Attachments.isEmpty());
}

// A comment after an unquoted value (RFC 2045's own "charset=us-ascii (Plain text)") is no part
// of it; what a sender meant as the value stays.
TEST(MimeRead, CommentsThatEndAValueAreTakenOut) {
    // Pairs of input and expected text. A comment goes, with the blanks around it, only when it
    // follows a blank and the next thing is ";" or the end. It stays inside quotes, when more of
    // the value follows, when it touches the value as in "a(b)", and when it is not closed. In
    // "((nested) \) x)" the depth runs 1, 2, 1, the escaped parenthesis does not count, and the
    // last one closes it. A quote inside a comment opens no quoted string, so the name after it is
    // still found.
    const std::pair<const char*, const char*> cases[] = {
        {"text/plain; charset=koi8-r (Cyrillic)", "text/plain; charset=koi8-r"},
        {"multipart/mixed;\r\n\tboundary=----=_P_1 (generated)\r\n (again)",
         "multipart/mixed;\r\n\tboundary=----=_P_1"},
        {"attachment (kind); filename=a.exe ((nested) \\) x) ; size=3",
         "attachment; filename=a.exe; size=3"},
        {"attachment; filename=\"Invoice (2).pdf\"", "attachment; filename=\"Invoice (2).pdf\""},
        {"attachment; filename=\"a \\\" (b).pdf\" (c)", "attachment; filename=\"a \\\" (b).pdf\""},
        // Followed by more of the value, as a sender that does not quote writes a name.
        {"attachment; filename=Invoice (2).pdf", "attachment; filename=Invoice (2).pdf"},
        {"attachment; filename=a(b)", "attachment; filename=a(b)"},
        {"text/plain; charset=(first) us-ascii", "text/plain; charset=(first) us-ascii"},
        {"text/plain; charset=us-ascii (not closed", "text/plain; charset=us-ascii (not closed"},
        {"attachment; filename=x (\"quote) ; name=\"y\"", "attachment; filename=x; name=\"y\""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(withoutEndingComments(in), out) << in;
}
