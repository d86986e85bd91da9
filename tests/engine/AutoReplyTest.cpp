/*
 * Exercises QueueAutoReply, which turns a user's reply file into the files of an outgoing message,
 * a line in the outbox and a row shown by the host. The Replies fixture supplies the pickup, the
 * message being answered and a fake clock, and its queue() uses one fixed message id. Results are
 * then read back from disk, from the outbox and from the recording host. The later tests cover
 * refusal and failure, where no part of the reply may remain.
 */
#include "engine/PickupRun.h"
#include "engine/QueueAutoReply.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "platform/mime/MailMessage.h"
#include "store/DayNumber.h"
#include "store/HtmlToText.h"
#include "store/MessagePaths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using testing_support::FakeClock;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::readBytes;
using testing_support::RecordingEngineHost;
using testing_support::TempFolder;

namespace {

// A pickup of ann@x.org that sends with send@x.org, and the message being answered.
struct Replies {
    TempFolder profile;
    TempFolder files; // where the user keeps reply files
    RecordingEngineHost host;
    FakeClock clock;
    // Declared after clock because members are built in order and destroyed in reverse, so the
    // fake clock outlives its use as the service.
    ScopedService<platform::Clock> useClock{clock};
    PickupRun run;
    platform::mime::MailHeader message;

    // Gives the message a comma in both subject and date to exercise record escaping, and a
    // Reply-To that differs from the From so that a test can tell which one was used.
    Replies() {
        host.profileDir = profile.path();
        run.sMailbox = "ann@x.org";
        run.sSendMailbox = "send@x.org";
        run.hOutbox = profile.file("Default.mhe");
        message.FromAddr = "erik@example.org";
        message.ReplyToAddr = "sales@example.org";
        message.Subject = "Prices, <terms>";
        message.Date = "Sat, 9 Mar 2024 14:00:00 +0100";
    }
    QString folder() const { return store::MailboxFolder(profile.path(), "send@x.org"); }
    QString today() const { return QString::number(store::DayNumber(clock.time.date())); }
    // The id is the same in every call, so a second call on one fixture meets the files and the
    // record that the first one left.
    QueueResult queue(const QString& replyFile, const QString& from = "desk@x.org") {
        return QueueAutoReply(run, host, message, replyFile, "aa1", from);
    }
    QStringList outbox() const { return platform::readLines(run.hOutbox); }
    QStringList replyFiles() const { return QDir(folder()).entryList({"aa1*"}, QDir::Files); }
};

const QByteArray kCourierHead =
    "<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=white><FONT FACE=Courier size=2>\r\n";
const QByteArray kCourierTail = "</FONT></BODY></HTML>\r\n";

} // namespace

TEST(AutoReply, PageReply) {
    // Both endings give a page stored as aa1.htm. Each name gets a new fixture, because the second
    // reply would otherwise collide with the first.
    for (const QString name : {"notice.htm", "notice.html"}) {
        Replies r;
        const QString file = r.files.write(name, "<p>Away &amp; back</p>");
        ASSERT_EQ(r.queue(file), QueueResult::Queued);
        EXPECT_EQ(r.replyFiles(), QStringList{"aa1.htm"});
        // The page is kept byte for byte: the existing &amp; is not escaped a second time.
        EXPECT_EQ(readBytes(r.folder() + "aa1.htm"), "<p>Away &amp; back</p>");
        // Commas separate the fields of a record, so a comma inside a value is written as %2C:
        // "Prices, <terms>" becomes "Re: Prices%2C <terms>". Angle brackets stay as they are here.
        const QString record = "aa1,6,sales@example.org,desk@x.org,,,,html,Re: Prices%2C <terms>,"
                               "Sat%2C 9 Mar 2024 14:00:00 +0100,," +
                               r.today() + ",send@x.org";
        EXPECT_EQ(r.outbox(), QStringList{record});
        ASSERT_EQ(r.host.addedRows.size(), 1);
        EXPECT_EQ(r.host.addedRows[0].listName, "Mail Out");
        EXPECT_EQ(r.host.addedRows[0].record.line(), record);
    }
}

TEST(AutoReply, TextReplyIsItsOwnTextFileUnderItsCourierPage) {
    Replies r;
    const QByteArray text = "Away until Monday, if a < b.\r\nAnna\r\n";
    const QString file = r.files.write("notice.txt", text);
    ASSERT_EQ(r.queue(file), QueueResult::Queued);
    EXPECT_EQ(readBytes(r.folder() + "aa1.txt"), text);
    // The page is derived line by line: < becomes &lt; and each line ending becomes <BR> plus
    // CRLF, between the fixed head and tail.
    EXPECT_EQ(readBytes(r.folder() + "aa1.htm"),
              kCourierHead + "Away until Monday, if a &lt; b.<BR>\r\nAnna<BR>\r\n" + kCourierTail);
    const auto record = store::MessageRecord::parse(r.outbox().value(0));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Format, "");
    EXPECT_EQ(record->Attachments, "");

    // Lines ended by LF alone are lines of the page too.
    Replies lf;
    ASSERT_EQ(lf.queue(lf.files.write("unix.txt", "one\ntwo")), QueueResult::Queued);
    // The last line has no ending, so it gets no <BR>; a break is written per line ending, not per
    // line.
    EXPECT_EQ(readBytes(lf.folder() + "aa1.htm"), kCourierHead + "one<BR>\r\ntwo" + kCourierTail);
}

TEST(AutoReply, AnyOtherFileTravelsAsAnAttachment) {
    const struct {
        QString fileName;
        QString kept;
    } cases[] = {
        {"a,b; c.pdf", "abc.pdf"},
        {"Notice.HTM", "Notice.HTM"}, // endings compare with case: no page
        {"notes.TXT", "notes.TXT"},
    };
    for (const auto& c : cases) {
        Replies r;
        r.message.Subject = "<b>x</b>";
        const QString file = r.files.write(c.fileName, "%PDF");
        ASSERT_EQ(r.queue(file), QueueResult::Queued) << c.kept.toStdString();
        EXPECT_EQ(readBytes(r.folder() + "aa1" + c.kept), "%PDF");
        // The file cannot serve as the message body, so a short body is made from the subject. It
        // is raw in the text file and escaped in the page.
        EXPECT_EQ(readBytes(r.folder() + "aa1.txt"), "Re: '<b>x</b>'\r\n");
        EXPECT_EQ(readBytes(r.folder() + "aa1.htm"),
                  kCourierHead + "Re: '&lt;b&gt;x&lt;/b&gt;'" + kCourierTail);
        const auto record = store::MessageRecord::parse(r.outbox().value(0));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Attachments, c.kept);
        EXPECT_EQ(record->Format, "");
        EXPECT_EQ(record->Subject, "Re: <b>x</b>");
        // Four files belong to this message, one more than the three read above.
        EXPECT_EQ(store::MessageFiles(r.profile.path(), *record).size(), 4);
    }
}

TEST(AutoReply, AddressedToAValidReplyToElseTheSender) {
    const struct {
        QString replyTo;
        QString to;
    } cases[] = {{"sales@example.org", "sales@example.org"},
                 {"", "erik@example.org"},
                 {"sales", "erik@example.org"}};
    // "sales" has no domain, so it counts as invalid and the reply goes to the sender, just as
    // with an empty Reply-To.
    for (const auto& c : cases) {
        Replies r;
        r.message.ReplyToAddr = c.replyTo;
        ASSERT_EQ(r.queue(r.files.write("n.htm", "x")), QueueResult::Queued);
        EXPECT_EQ(store::MessageRecord::parse(r.outbox().value(0))->To, c.to);
    }
}

TEST(AutoReply, NothingIsQueuedWhenAConditionIsNotMet) {
    const struct {
        const char* name;
        QString file; // under the reply files' folder
        QString from;
    } cases[] = {
        {"no reply file", "", "desk@x.org"},
        {"From without a dotted domain", "n.htm", "desk@x"},
        {"From valid only when URL-decoded", "n.htm", "desk%40x.org"},
        {"empty From", "n.htm", ""},
    };
    for (const auto& c : cases) {
        Replies r;
        // An empty name in the table means that the path is passed without creating the file.
        const QString file =
            c.file.isEmpty() ? r.files.file("gone.htm") : r.files.write(c.file, "x");
        EXPECT_EQ(r.queue(file, c.from), QueueResult::NotQueued) << c.name;
        EXPECT_TRUE(r.replyFiles().isEmpty()) << c.name;
        EXPECT_TRUE(r.outbox().isEmpty()) << c.name;
        EXPECT_TRUE(r.host.addedRows.isEmpty()) << c.name;
    }
    // An escaped From is tested, and recorded, as it will be sent.
    Replies r;
    ASSERT_EQ(r.queue(r.files.write("n.htm", "x"), "desk%2Cteam@x.org"), QueueResult::Queued);
    EXPECT_EQ(store::MessageRecord::parse(r.outbox().value(0))->text(store::RecordField::From),
              "desk,team@x.org");
}

TEST(AutoReply, AnExistingFileIsNeverReplaced) {
    // File names are the id followed by the attachment's name, so aa1 with 1.pdf gives aa11.pdf,
    // which could equally belong to a message with id aa11.
    const struct {
        const char* name;
        QString reply;    // file name of the reply
        QString existing; // file of the sending mailbox that exists already
    } cases[] = {
        {"the same reply queued before", "n.htm", "aa1.htm"},
        {"another message's file under the attachment's name", "1.pdf", "aa11.pdf"},
        {"a text file left behind", "n.txt", "aa1.txt"},
    };
    for (const auto& c : cases) {
        Replies r;
        r.profile.write("send@x.org/" + c.existing, "kept");
        EXPECT_EQ(r.queue(r.files.write(c.reply, "new")), QueueResult::NotQueued) << c.name;
        // For n.txt the clash is on the text file alone, so this also shows that no aa1.htm
        // remains beside it.
        EXPECT_EQ(r.replyFiles(), QStringList{c.existing}) << c.name;
        EXPECT_EQ(readBytes(r.folder() + c.existing), "kept") << c.name;
        EXPECT_TRUE(r.outbox().isEmpty()) << c.name;
    }
}

TEST(AutoReply, AReplyThatCannotBeWrittenLeavesNothing) {
    const struct {
        const char* name;
        FsOp op;
        QString path;
    } cases[] = {
        {"its page", FsOp::Write, "aa1.htm"},
        {"its attachment", FsOp::Copy, "aa1r.pdf"},
        {"its record", FsOp::Append, ".mhe"},
        {"the sending mailbox's folder", FsOp::MakeFolder, "send@x.org"},
    };
    for (const auto& c : cases) {
        Replies r;
        const QString file = r.files.write("r.pdf", "%PDF");
        FaultyFileSystem fs;
        fs.failOn(c.op, c.path);
        // Installed after the reply file is written and declared after fs, so the faults touch
        // just the queueing and the service is released before fs is destroyed.
        ScopedService<platform::FileSystem> seam(fs);
        EXPECT_EQ(r.queue(file), QueueResult::Failed) << c.name;
        // Shows that the planned fault was really reached, so that Failed is not the result of
        // something else.
        EXPECT_GT(fs.failures(), 0) << c.name;
        EXPECT_TRUE(r.replyFiles().isEmpty()) << c.name;
        EXPECT_TRUE(r.outbox().isEmpty()) << c.name;
        EXPECT_TRUE(r.host.addedRows.isEmpty()) << c.name;

        // The retry uses the same id. A file left over from the failed attempt would make it
        // NotQueued, since existing files are not replaced.
        fs.clearFailures();
        EXPECT_EQ(r.queue(file), QueueResult::Queued) << c.name;
        EXPECT_EQ(r.outbox().size(), 1) << c.name;
    }
}
