// Body choice, charsets, priorities and attachment saving, on small messages built here.
#include "platform/mime/MailMessage.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace platform::mime;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

// Expected texts hold accents, Cyrillic and Japanese as UTF-8 source bytes, so they are decoded
// explicitly before being compared with the reader's Unicode strings.
QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// A message from LF-separated lines (sent with CR LF, as a server sends it).
QByteArray mail(const char* text) {
    // Each LF gains a CR, so the text passed in must hold no CR of its own, or CR LF would become
    // CR CR LF. The QByteArray constructor also stops at the first NUL, which is why the case with
    // NUL bytes joins several mail() pieces around single-byte arrays.
    return QByteArray(text).replace("\n", "\r\n");
}

// Names come out in the order of Attachments, so comparing the list with an expected one checks
// the order of the attachments as well as their names.
QStringList fileNames(const MailMessage& message) {
    QStringList names;
    for (const MailAttachment& attachment : message.Attachments)
        names << attachment.FileName;
    return names;
}

// Records the pieces that reach the disk.
class RecordingFileSystem : public platform::RealFileSystem {
public:
    // The call is counted before it is passed on to the real file system, so the saved file can
    // still be read back and compared. A piece counts even when the write then fails.
    bool writeFile(const QString& path, const QByteArray& data) override {
        largestPiece = qMax(largestPiece, data.size());
        ++pieces;
        return RealFileSystem::writeFile(path, data);
    }
    // Appends share both counters with writeFile, so a save made of one write and several appends
    // adds up to a single total.
    bool appendFile(const QString& path, const QByteArray& data) override {
        largestPiece = qMax(largestPiece, data.size());
        ++pieces;
        return RealFileSystem::appendFile(path, data);
    }
    // Size in bytes of the biggest single write or append so far. It stands for how much content
    // was handed over at one time.
    qsizetype largestPiece = 0;
    int pieces = 0;
};

// The seed is fixed, so each run gets the same bytes and a failure can be repeated. The array
// starts uninitialized because the loop sets every byte before it is returned.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Wraps the content as the second part of a multipart message, in base64 lines of 76 characters.
// For 5 MiB, 5,242,880 bytes become 6,990,508 characters: 91,980 full lines and a last one of 28,
// which mid() cuts short by itself.
QByteArray messageWithAttachment(const QByteArray& content) {
    QByteArray base64 = content.toBase64();
    QByteArray folded;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        folded += base64.mid(i, 76) + "\r\n";
    // Only the fixed headers go through mail(). The folded lines already end in CR LF and would
    // get a second CR there. The last of those line ends also puts the closing delimiter at the
    // start of its own line, where it must stand to be recognised.
    return mail("Subject: big\n"
                "Content-Type: multipart/mixed; boundary=\"z\"\n\n"
                "--z\nContent-Type: text/plain\n\nsee attachment\n"
                "--z\nContent-Type: application/octet-stream; name=\"big.bin\"\n"
                "Content-Transfer-Encoding: base64\n\n") +
           folded + "--z--\r\n";
}

} // namespace

TEST(MimeRead, BodyAndAttachmentsByStructure) {
    // One message and what reading it must give. The rows differ in structure only, so a new rule
    // about choosing the body or naming files needs just another row.
    struct Case {
        const char* name;
        QByteArray raw;
        // Whether the chosen body is HTML, which the loop reads from HTMLPartsDirectory being set
        // or empty.
        bool html;
        // Inside a multipart, the line break before a delimiter belongs to the delimiter, so "hi"
        // is expected without a line end. A message that is not split into parts keeps its last
        // one, as in "plain\r\n".
        const char* body;
        // Expected names in message order. A text passed over within an alternative is not listed:
        // with "first", "second" and a calendar, only invite.ics appears.
        QStringList attachments;
    };
    // A part without a name gets "part", a number and an ending from its type; the number does not
    // count body parts, so a GIF after two texts is still part1.gif. Repeated names are numbered
    // without regard to case: image.png, IMAGE.png, image.png become image.png, IMAGE(2).png,
    // image(3).png. A number already taken is skipped: after a.gif and a(2).gif, the next a.gif
    // becomes a(3).gif, and a second a(2).gif becomes a(2)(2).gif. With the boundary "m(1)", lines
    // reading "--m" are no delimiters, so the whole content stays text.
    const Case cases[] = {
        {"html alone", mail("Content-Type: text/html\n\n<b>hi</b>\n"), true, "<b>hi</b>\r\n", {}},
        {"plain and attached file",
         mail("Content-Type: multipart/mixed; boundary=m\n\n--m\nContent-Type: text/plain\n\nhi\n"
              "--m\nContent-Type: application/pdf; name=a.pdf\n\n%PDF\n--m--\n"),
         false,
         "hi",
         {"a.pdf"}},
        {"attachment before the text",
         mail("Content-Type: multipart/mixed; boundary=m\n\n"
              "--m\nContent-Type: application/pdf; name=a.pdf\n\n%PDF\n"
              "--m\nContent-Type: text/plain\n\nhi\n--m--\n"),
         false,
         "hi",
         {"a.pdf"}},
        {"text marked as attachment is not the body",
         mail("Content-Type: multipart/mixed; boundary=m\n\n"
              "--m\nContent-Type: text/plain\nContent-Disposition: attachment; filename=n.txt\n\n"
              "note\n--m\nContent-Type: text/plain\n\nbody\n--m--\n"),
         false,
         "body",
         {"n.txt"}},
        {"alternative with related html",
         mail("Content-Type: multipart/alternative; boundary=a\n\n"
              "--a\nContent-Type: text/plain\n\nplain\n"
              "--a\nContent-Type: multipart/related; boundary=r\n\n"
              "--r\nContent-Type: text/html\n\n<img src=\"cid:i1\">\n"
              "--r\nContent-Type: image/gif\nContent-ID: <i1>\n\nGIF89a\n--r--\n"
              "--a--\n"),
         true,
         "<img src=\"cid:i1\">",
         {"part1.gif"}},
        {"related root named by start",
         mail("Content-Type: multipart/related; boundary=r; start=\"<root>\"\n\n"
              "--r\nContent-Type: image/jpeg\nContent-ID: <img>\n\nJPEG\n"
              "--r\nContent-Type: text/html\nContent-ID: <root>\n\n<p>x</p>\n--r--\n"),
         true,
         "<p>x</p>",
         {"part1.jpg"}},
        {"alternative without html keeps the first text",
         mail("Content-Type: multipart/alternative; boundary=a\n\n"
              "--a\nContent-Type: text/plain\n\nfirst\n"
              "--a\nContent-Type: text/plain\n\nsecond\n"
              "--a\nContent-Type: text/calendar\n\nBEGIN\n--a--\n"),
         false,
         "first",
         {"invite.ics"}},
        {"calendar in alternative keeps its own name",
         mail("Content-Type: multipart/alternative; boundary=a\n\n"
              "--a\nContent-Type: text/plain\n\ntext\n"
              "--a\nContent-Type: text/html\n\n<p>page</p>\n"
              "--a\nContent-Type: text/calendar; name=\"meeting.ics\"\n\nBEGIN\n--a--\n"),
         true,
         "<p>page</p>",
         {"meeting.ics"}},
        {"signed text",
         mail("Content-Type: multipart/signed; boundary=s; "
              "protocol=\"application/pgp-signature\"\n\n"
              "--s\nContent-Type: text/plain\n\nsigned\n"
              "--s\nContent-Type: application/pgp-signature\n\nSIG\n--s--\n"),
         false,
         "signed",
         {"part1.asc"}},
        {"only an attachment",
         mail("Content-Type: application/zip\nContent-Disposition: attachment\n\nPK\n"),
         false,
         "",
         {"part1.zip"}},
        {"duplicate names are kept apart",
         mail("Content-Type: multipart/mixed; boundary=m\n\n--m\nContent-Type: text/plain\n\nx\n"
              "--m\nContent-Type: image/png; name=image.png\n\nA\n"
              "--m\nContent-Type: image/png; name=IMAGE.png\n\nB\n"
              "--m\nContent-Type: image/png; name=image.png\n\nC\n--m--\n"),
         false,
         "x",
         {"image.png", "IMAGE(2).png", "image(3).png"}},
        {"a name that reads like a copy",
         mail("Content-Type: multipart/mixed; boundary=m\n\n--m\nContent-Type: text/plain\n\nx\n"
              "--m\nContent-Type: image/gif; name=a.gif\n\nA\n"
              "--m\nContent-Type: image/gif; name=a(2).gif\n\nB\n"
              "--m\nContent-Type: image/gif; name=a.gif\n\nC\n"
              "--m\nContent-Type: image/gif; name=a(2).gif\n\nD\n"
              "--m\nContent-Type: image/gif; name=a.gif\n\nE\n--m--\n"),
         false,
         "x",
         {"a.gif", "a(2).gif", "a(3).gif", "a(2)(2).gif", "a(4).gif"}},
        {"no content type", mail("Subject: s\n\nplain\n"), false, "plain\r\n", {}},
        {"a first line that text follows ends the header at once",
         mail("not a header\nnor this\n\nbody\n"),
         false,
         "not a header\r\nnor this\r\n\r\nbody\r\n",
         {}},
        {"a first line that is no field is passed over where fields follow to the blank line",
         mail("not a header\nSubject: x\n\nbody\n"),
         false,
         "body\r\n",
         {}},
        {"text that reads as a field further on ends the header where no blank line follows",
         mail("Subject: x\nHello,\nPS: call me\n"),
         false,
         "Hello,\r\nPS: call me\r\n",
         {}},
        {"a boundary right after the header ends it",
         mail("Content-Type: multipart/mixed; boundary=m\n--m\nContent-Type: text/plain\n\nhi\n"
              "--m\nContent-Type: application/pdf; name=a.pdf\n\n%PDF\n--m--\n"),
         false,
         "hi",
         {"a.pdf"}},
        {"a part's header that its text follows directly",
         mail("Content-Type: multipart/alternative; boundary=a\n\n"
              "--a\nContent-Type: text/plain\nplain words\n"
              "--a\nContent-Type: text/html\n<p>page</p>\n--a--\n"),
         true,
         "<p>page</p>",
         {}},
        {"a part that starts with its text",
         mail("Content-Type: multipart/mixed; boundary=m\n\n--m\nhello there\n--m--\n"),
         false,
         "hello there",
         {}},
        {"a mailbox file's envelope line and a blank before a colon end no header",
         mail("From a@b.org Mon Jan  1 00:00:00 2024\nSubject : x\n\nbody\n"),
         false,
         "body\r\n",
         {}},
        {"a quoted boundary keeps its parentheses",
         mail("Content-Type: multipart/mixed; boundary=\"m(1)\"\n\n--m\n"
              "Content-Type: text/plain\n\nx\n--m--\n"),
         false,
         "--m\r\nContent-Type: text/plain\r\n\r\nx\r\n--m--\r\n",
         {}},
        {"empty", QByteArray(), false, "", {}},
        {"lone CR line ends", QByteArray("Subject: x\r\n\r\na\rb\n"), false, "a\r\nb\r\n", {}},
        {"lone CR line ends in the header too",
         QByteArray("Subject: x\rContent-Type: text/plain\r\ra\rb\r\nc\r"),
         false,
         "a\r\nb\r\nc\r\n",
         {}},
        {"a NUL in the field that names the boundary",
         mail("Content-Type: multipart/mixed;") + QByteArray(1, '\0') +
             mail(" boundary=m\n\n--m\nContent-Type: text/plain\n\nhi\n"
                  "--m\nContent-Type: image/png; name=\"a") +
             QByteArray(1, '\0') + mail("b.png\"\n\nX\n--m--\n"),
         false,
         "hi",
         {"ab.png"}},
    };
    // All cases share one working folder, so what an earlier message leaves there must not affect
    // a later one.
    TempFolder work;
    for (const Case& c : cases) {
        // Adds the row's name to any failure below, since the line number alone is the same for
        // each row.
        SCOPED_TRACE(c.name);
        const auto message = readMailMessage(c.raw, work.path());
        // The lines below dereference the result, so a failed read has to stop here. That ends the
        // whole test, and later rows are not tried.
        ASSERT_TRUE(message);
        EXPECT_EQ(!message->HTMLPartsDirectory.isEmpty(), c.html);
        EXPECT_EQ(message->BodyText, u8(c.body));
        EXPECT_EQ(fileNames(*message), c.attachments);
    }
}

// Each part asks for logo.gif, so the first keeps it and part n becomes logo(n).gif. With 5,000 of
// them, a search that starts again from 2 for each part would need millions of tries.
TEST(MimeRead, ThousandsOfPartsOfOneNameEachGetTheirOwn) {
    QByteArray raw = mail("Content-Type: multipart/mixed; boundary=m\n\n");
    const int parts = 5000;
    for (int i = 0; i < parts; ++i)
        raw += "--m\r\nContent-Type: image/gif; name=logo.gif\r\n\r\nG\r\n";
    // The parts are appended with CR LF already in place, so they bypass mail(), and the closing
    // delimiter comes once after the loop.
    raw += "--m--\r\n";
    TempFolder work;
    // The names are copied out before the temporary message is destroyed at the end of this
    // statement.
    const QStringList names = fileNames(*readMailMessage(raw, work.path()));
    // Stops on a wrong count, because the checks below index the list and take its last entry.
    ASSERT_EQ(names.size(), parts);
    // A set drops duplicates, so it is as large as the list only when no two names are equal.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), parts);
    EXPECT_EQ(names[1], "logo(2).gif");
    EXPECT_EQ(names.last(), QString("logo(%1).gif").arg(parts));
}

TEST(MimeRead, BodyCharsetsBecomeUnicode) {
    struct Case {
        const char* charset; // nullptr: none declared
        // Raw body bytes, sent unencoded. Where they contain a NUL, the length has to be given
        // explicitly, as in the UTF-16 row with its 8 bytes.
        QByteArray bytes;
        const char* text;
    };
    // An ISO-8859-1 label is read as Windows-1252, where 0x93 and 0x94 are curly quotes rather
    // than control codes. With an unknown label, the bytes decide: C3 A9 is valid UTF-8 and gives
    // "é", while a lone E9 is not and is read as Windows-1252, also giving "é". The UTF-16 row
    // starts with the mark FF FE, so low bytes come first, and its single LF must come out as CR
    // LF after decoding.
    const Case cases[] = {
        {"utf-8", "caf\xc3\xa9", "café"},
        {"UTF-8", "caf\xe9", "café"}, // mislabelled: read as Windows-1252
        {"iso-8859-1", "\x93q\x94 caf\xe9", "“q” café"},
        {"windows-1252", "\x80 \xe9", "€ é"},
        {"koi8-r", "\xf0\xd2\xc9\xd7\xc5\xd4", "Привет"},
        {"iso-8859-15", "\xa4", "€"},
        {"x-unknown", "caf\xc3\xa9", "café"},
        {"x-unknown", "caf\xe9", "café"},
        {"no-such-charset", "\x93x\x94", "“x”"},
        {nullptr, "caf\xc3\xa9", "café"},
        {"us-ascii", "caf\xe9", "café"},
        {"shift_jis", "\x93\xfa\x96\x7b", "日本"},
        {"x-sjis", "\x87\x40\xfb\xfc\x8b\xb4", "①髙橋"},
        {"windows-31j", "\xed\x40\x87\x41", "纊②"},
        {"ks_c_5601-1987", "\x81\x41\xb0\xa1", "갂가"},
        {"utf-16", QByteArray("\xff\xfeh\x00\n\x00i\x00", 8), "h\r\ni"},
    };
    TempFolder work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset ? c.charset : "none");
        QByteArray raw = "Content-Type: text/plain";
        // Without a charset the whole parameter is left out, which is a different case from an
        // empty or unknown name.
        if (c.charset) raw += QByteArray("; charset=") + c.charset;
        // The bytes are appended untouched. Passing them through mail() would cut them at the
        // first NUL and put a CR byte before the LF of the UTF-16 text, shifting its byte pairs.
        raw += "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + c.bytes;
        EXPECT_EQ(readMailMessage(raw, work.path())->BodyText, u8(c.text));
    }
}

TEST(MimeRead, HtmlPageNamesItsCharsetWhenThePartDoesNot) {
    const QByteArray privet = "\xf0\xd2\xc9\xd7\xc5\xd4"; // "Привет" in KOI8-R
    // The byte E9 tells which charset was used: it is "é" in Windows-1252 but "И" in KOI8-R, so
    // "café" proves that the page's koi8-r was not applied. The 1,024 blanks put the meta tag at
    // offset 1,024, just past the part that is searched. A page whose meta tag can be read as
    // single bytes cannot be UTF-16, whatever it claims.
    const struct {
        const char* name;
        const char* typeCharset; // nullptr: none on the Content-Type
        QByteArray page;
        const char* text;
    } cases[] = {
        {"meta charset", nullptr, "<meta charset=koi8-r>" + privet, "Привет"},
        {"http-equiv, attributes in any case and order", nullptr,
         "<META content=\"text/html; CHARSET=koi8-r\" http-equiv=Content-Type>" + privet, "Привет"},
        {"content without http-equiv says nothing", nullptr,
         "<meta name=x content=\"charset=koi8-r\">caf\xe9", "café"},
        {"a meta inside a comment is no meta", nullptr, "<!-- <meta charset=koi8-r> -->caf\xe9",
         "café"},
        {"a quoted '>' does not end the tag before", nullptr,
         "<p title=\"a>b <meta charset=utf-8>\"><meta charset=koi8-r>" + privet, "Привет"},
        {"beyond the first 1,024 bytes", nullptr,
         QByteArray(1024, ' ') + "<meta charset=koi8-r>caf\xe9", "café"},
        {"the part's charset comes first", "windows-1252", "<meta charset=koi8-r>caf\xe9", "café"},
        {"a byte-order mark comes first", nullptr, "\xef\xbb\xbf<meta charset=koi8-r>caf\xc3\xa9",
         "café"},
        {"UTF-16 named in the page is read as UTF-8", nullptr, "<meta charset=utf-16>caf\xc3\xa9",
         "café"},
    };
    TempFolder work;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray raw = "Content-Type: text/html";
        if (c.typeCharset) raw += QByteArray("; charset=") + c.typeCharset;
        raw += "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + c.page;
        // The body keeps the page's markup in front of the text, so only its end is compared. The
        // raw message ends without a line break, so the text is the last thing in it.
        EXPECT_TRUE(readMailMessage(raw, work.path())->BodyText.endsWith(u8(c.text)));
    }
}

TEST(MimeRead, PriorityHeaders) {
    // Header lines separated by LF, and the number they must give, from 1 for the highest to 5 for
    // the lowest, or 0 when no header says anything usable.
    struct Case {
        const char* headers;
        int priority;
    };
    // X-Priority is asked first, then X-MSMail-Priority, then Importance. A value that cannot be
    // read passes the choice on: "urgent" is no number, so "Importance: High" decides and gives 1.
    // A readable 3 wins over "Importance: high". Words match in any case, with High as 1, Normal
    // as 3 and Low as 5.
    const Case cases[] = {
        {"X-Priority: 1 (Highest)", 1},
        {"X-Priority: 5", 5},
        {"X-Priority: 3 (Normal)\nImportance: high", 3},
        {"X-Priority: 9\nX-MSMail-Priority: Low", 5},
        {"X-Priority: urgent\nImportance: High", 1},
        {"X-MSMail-Priority: High\nImportance: low", 1},
        {"X-MSMail-Priority: Normal", 3},
        {"Importance: LOW", 5},
        {"Importance: whenever", 0},
        {"Subject: none", 0},
    };
    TempFolder work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        // The first CR LF ends the last header line and the second is the blank line that closes
        // the header.
        const QByteArray raw = mail(c.headers) + "\r\n\r\nbody\r\n";
        EXPECT_EQ(readMailMessage(raw, work.path())->Priority, c.priority);
    }
}

TEST(MimeRead, LargeAttachmentIsSavedInPieces) {
    TempFolder work;
    // 5 MiB is large enough that a save in pieces differs clearly from one single write.
    const QByteArray content = randomBytes(5 * 1024 * 1024);
    const auto message = readMailMessage(messageWithAttachment(content), work.path());
    ASSERT_EQ(message->Attachments.size(), 1);
    // The size is that of the decoded content, 5,242,880 bytes, not of the longer base64 text in
    // the message.
    EXPECT_EQ(message->Attachments[0].size(), content.size());

    // Set up only after the message has been read, so the counters hold the pieces of the save
    // alone. It is declared before the scoped service that refers to it, and so outlives it.
    RecordingFileSystem recording;
    platform::ScopedService<platform::FileSystem> installed(recording);
    ASSERT_TRUE(message->Attachments[0].Save(work.file("big.bin")));
    EXPECT_EQ(work.read("big.bin"), content);
    EXPECT_GT(recording.pieces, 1);
    // An eighth of the content is 655,360 bytes. The bound leaves the piece size free to change
    // below that, while a save in a few huge blocks fails.
    EXPECT_LE(recording.largestPiece, content.size() / 8) << "never the whole content at once";
}

TEST(MimeRead, FailedSaveReportsFailureAndLeavesNoPartialFile) {
    TempFolder work;
    const auto message =
        readMailMessage(messageWithAttachment(randomBytes(1024 * 1024)), work.path());
    ASSERT_EQ(message->Attachments.size(), 1);
    // Two moments of failure: at the first write, when nothing has been stored yet, and at an
    // append, when an earlier piece may already be on disk. The second also needs content large
    // enough for more than one piece, or the append would never be reached.
    for (FsOp op : {FsOp::Write, FsOp::Append}) {
        // A new one for each pass, so the failure set for Write is not still active when Append is
        // tried.
        FaultyFileSystem faulty;
        faulty.failOn(op, "big.bin");
        platform::ScopedService<platform::FileSystem> installed(faulty);
        EXPECT_FALSE(message->Attachments[0].Save(work.file("big.bin"), 1));
        // Asks Qt directly rather than the installed file system, so the answer does not depend on
        // the faulty one.
        EXPECT_FALSE(QFileInfo::exists(work.file("big.bin")));
    }
}

TEST(MimeRead, HeaderTextsCarryNoControlCharacters) {
    TempFolder work;
    // The control characters are hidden in encoded words, so they appear only after decoding, and
    // a check of the raw header lines would miss them. The Date field instead has a real fold, a
    // line break followed by a tab.
    const QByteArray raw = mail("From: =?utf-8?Q?A=09B=0D=0AC=01D?= <a@b.c>\n"
                                "Reply-To: =?utf-8?B?UjEKUjI=?= <r@b.c>\n"
                                "To: =?utf-8?Q?T=0Ax?= <t@b.c>\n"
                                "Subject: =?utf-8?Q?x=0Dy?=\n"
                                "Date: Mon,\n\t1 Jan 2024\n\n");
    const auto message = readMailMessage(raw, work.path());
    // The tab and the CR and LF each become a blank, which makes two blanks between B and C, while
    // the 0x01 between C and D is dropped. The address is not part of From when a name is given.
    EXPECT_EQ(message->From, "A B  CD");
    EXPECT_EQ(message->ReplyTo, "R1 R2");
    EXPECT_EQ(message->Subject, "x y");
    // Unfolding removes the line break, and the tab that follows becomes the one blank after the
    // comma.
    EXPECT_EQ(message->Date, "Mon, 1 Jan 2024");
    // Guards the index below. The name in the To field goes through the same cleaning as the
    // single header texts.
    ASSERT_EQ(message->Recipients.size(), 1);
    EXPECT_EQ(message->Recipients[0].Name, "T x");
}
