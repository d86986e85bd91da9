// What forwarding a message costs the disk: each file of the forward written once, synced at
// most once, and on the disk before the record that names it is written.
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/CountingFileSystem.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace engine;
using platform::ScopedService;
using testing_support::CountingFileSystem;
using testing_support::FakePop3Server;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::readBytes;
using testing_support::ScreeningProfile;

namespace {

// The HTML part becomes the message body and plan.bin the attachment, so a forward of this mail
// needs both a page and an attachment file.
QByteArray htmlMailWithAttachment() {
    return "From: bert@y.org\r\nTo: ann@x.org\r\nSubject: Page\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
           "Content-Type: text/html\r\n\r\n<html><body><p>Hello there</p></body></html>\r\n"
           "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; "
           "filename=\"plan.bin\"\r\n\r\nthe plan\r\n--b--\r\n";
}

// The file's inode number; 0 when it cannot be read.
ino_t inodeOf(const QString& path) {
    // Paths go through QFile::encodeName because stat takes the file system's own byte encoding.
    // Two unreadable files would both give 0 and compare equal, so compare inodes only after both
    // files are known to exist.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QByteArray plainMail() {
    return "From: bert@y.org\r\nTo: ann@x.org\r\nSubject: Plans\r\n\r\nSee you\r\n";
}

} // namespace

// Runs a whole pickup on a file system that logs its operations, then compares positions in that
// log. The order wanted is: forward's files made and synced, outbox record appended, outbox
// synced, inbox record appended. If a record came before its files, a crash in between could leave
// it naming content that is not on the disk.
TEST(SmtpConnectionReuse, ForwardingSyncsEachFileAtMostOnceBeforeItsRecordAndWritesItsPageOnce) {
    const struct {
        const char* what;
        int copyFormat; // PMime: 0 HTML, 1 text, 2 the message's own
        QByteArray raw;
        // Each ending follows "0fwm1", so ".htm" stands for 0fwm1.htm and "plan.bin" for
        // 0fwm1plan.bin.
        QStringList files; // the forward's files after its id
        const char* text;  // what the copy's text file holds; null: none
    } cases[] = {
        {"HTML copy with an attachment and the information file",
         0,
         htmlMailWithAttachment(),
         {".htm", ".hre", "plan.bin", "vantro_info.txt"},
         nullptr},
        {"text copy of an HTML message",
         1,
         htmlMailWithAttachment(),
         {".htm", ".txt", ".hre", "plan.bin", "vantro_info.txt"},
         "Hello there"},
        {"text copy of a text message",
         2,
         plainMail(),
         {".htm", ".txt", ".hre", "vantro_info.txt"},
         "See you"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreeningProfile p;
        FakePop3Server server;
        p.host.setOption("PMime", c.copyFormat, "True");
        p.host.setOption("PAddInfo", 0, "1");
        // Field 2 of the options is the address to forward to; the rule accepts every message, so
        // each case yields one forward.
        p.addFilter("F", {"True,For all messages,on"}, ",,one@q.org,,,,,,,,");
        server.addMessage(c.raw, "m-1");
        CountingFileSystem fs;
        {
            // The counting file system is in place only inside this block, so the log covers the
            // pickup and none of the checks that follow.
            ScopedService<platform::FileSystem> seam(fs);
            ASSERT_EQ(p.pickup(server), QList<StoreResult>{StoreResult::Stored});
        }
        const qsizetype record = fs.first(CountingFileSystem::Append, p.outbox());
        ASSERT_GE(record, 0);
        // The forward's record is on the disk before the received message's own: that one makes
        // the next pickup pass the message over.
        const qsizetype received = fs.first(CountingFileSystem::Append, p.inbox());
        // The search starts at the record's append, since a sync of the outbox before that would
        // not cover the record.
        const qsizetype outboxSynced = fs.first(CountingFileSystem::Sync, p.outbox(), record);
        EXPECT_GE(outboxSynced, 0);
        EXPECT_LT(outboxSynced, received);
        QStringList written = QDir(p.folder()).entryList({"0fwm1*"}, QDir::Files);
        QStringList expected;
        for (const QString& end : c.files)
            expected.append("0fwm1" + end);
        written.sort();
        expected.sort();
        // The whole set is compared, so a leftover temporary file with this prefix fails the test
        // just as a missing file does. Both lists are sorted because directory order does not
        // matter.
        EXPECT_EQ(written, expected);
        for (const QString& name : expected) {
            const QString path = p.folder() + name;
            // Made once: written, or linked to the stored attachment.
            const int writes = fs.count(CountingFileSystem::Write, path);
            // The sum must be exactly 1: 2 would mean a file written twice, or linked and then
            // written, and 0 a file made by some other way.
            EXPECT_EQ(writes + fs.count(CountingFileSystem::Link, path), 1) << name.toStdString();
            EXPECT_LE(fs.count(CountingFileSystem::Sync, path), 1) << name.toStdString();
            // Picks the operation that made the file, as its sync is looked up from that point on.
            const qsizetype made =
                fs.first(writes ? CountingFileSystem::Write : CountingFileSystem::Link, path);
            const qsizetype synced = fs.syncOf(path, made);
            EXPECT_GE(synced, 0) << name.toStdString();
            EXPECT_LT(synced, record) << name.toStdString();
        }
        // The HTML copy has no text file, so the checks of text and page below apply only to the
        // two text copies.
        if (!c.text) continue;
        EXPECT_TRUE(readBytes(p.folder() + "0fwm1.txt").startsWith(c.text));
        // The page shows the text as the conversion's Courier page shows it.
        const QByteArray page = readBytes(p.folder() + "0fwm1.htm");
        EXPECT_TRUE(page.startsWith("<HTML><HEAD><TITLE></TITLE></HEAD>")) << page.constData();
        EXPECT_TRUE(page.contains(c.text)) << page.constData();
    }
}

// Tries both ways of making the forward's attachment, and for each removes one of the two files to
// show that the other keeps its content.
TEST(ForwardFiles, AForwardedAttachmentSharesTheStoredFileOrIsCopiedAndEachOutlivesTheOther) {
    const struct {
        const char* what;
        bool linksRefused; // a file system without hard links
        bool removeStored; // else the forward's file is removed
    } cases[] = {
        {"linked, the stored file removed", false, true},
        {"linked, the forward's file removed", false, false},
        {"copied, the stored file removed", true, true},
        {"copied, the forward's file removed", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreeningProfile p;
        FakePop3Server server;
        p.addFilter("F", {"True,For all messages,on"}, ",,one@q.org,,,,,,,,");
        server.addMessage(htmlMailWithAttachment(), "m-1");
        FaultyFileSystem fs;
        // Refusing the hard link forces the fallback to a copy.
        if (c.linksRefused) fs.failOn(FsOp::Link);
        {
            ScopedService<platform::FileSystem> seam(fs);
            ASSERT_EQ(p.pickup(server), QList<StoreResult>{StoreResult::Stored});
        }
        const QString stored =
            store::StoredAttachmentFile(p.profile.path(), p.mailbox, "m1", "plan.bin");
        const QString forwarded = p.folder() + "0fwm1plan.bin";
        const QByteArray bytes = readBytes(stored);
        ASSERT_FALSE(bytes.isEmpty());
        // Also proves that both files can be read, which the inode comparison next needs.
        EXPECT_EQ(readBytes(forwarded), bytes);
        // Hard links to one file share an inode and a copy has its own, so the two numbers are
        // equal exactly when linking was allowed.
        EXPECT_EQ(inodeOf(forwarded) == inodeOf(stored), !c.linksRefused);
        // One failure means that the link was tried once and the copy followed without another
        // attempt.
        EXPECT_EQ(fs.failures(), c.linksRefused ? 1 : 0);

        // Removing a hard link takes away only that name; the content stays while another name
        // refers to it.
        ASSERT_TRUE(QFile::remove(c.removeStored ? stored : forwarded));
        EXPECT_EQ(readBytes(c.removeStored ? forwarded : stored), bytes);
    }
}
