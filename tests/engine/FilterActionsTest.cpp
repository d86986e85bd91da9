// The forward copies and automatic replies that matched filters queue in Mail Out during a
// pickup on the fake POP3 session.
#include "engine/FilterActions.h"
#include "store/MessageRecord.h"
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using testing_support::FakePop3Server;
using testing_support::FakePop3Session;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::readBytes;
using testing_support::ScreeningProfile;

namespace {

// A rule that matches whatever the message holds, so a filter's actions can be tested apart from
// its conditions.
const QString kAllRule = "True,For all messages,on";
const QString kNoMatch = "True,Email Subject contains,never-there";

// The extra text is inserted ahead of Subject, so it must be whole header lines, each ending in
// CRLF.
QByteArray mail(const QByteArray& from = "Bert <bert@y.org>", const QByteArray& extra = {}) {
    return "From: " + from + "\r\nTo: ann@x.org\r\nCc: cat@z.org\r\n" + extra +
           "Subject: Plans\r\nDate: Sat, 9 Mar 2024 14:00:00 +0000\r\n\r\nSee you\r\n";
}

// Builds a multipart message with one attachment per name. The CRLF before each boundary belongs
// to the boundary in MIME, so the content is "content of " plus the name, with no line ending.
QByteArray mailWithAttachments(const QStringList& names) {
    QByteArray raw = "From: bert@y.org\r\nTo: ann@x.org\r\nSubject: files\r\nMIME-Version: "
                     "1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                     "--b\r\nContent-Type: text/plain\r\n\r\nhello\r\n";
    for (const QString& name : names)
        raw += "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: "
               "attachment; filename=\"" +
               name.toUtf8() + "\"\r\n\r\ncontent of " + name.toUtf8() + "\r\n";
    return raw + "--b--\r\n";
}

QByteArray htmlMail() {
    return "From: bert@y.org\r\nTo: ann@x.org\r\nSubject: Page\r\nMIME-Version: 1.0\r\n"
           "Content-Type: text/html\r\n\r\n<html><body><p>Hello there</p></body></html>\r\n";
}

// Joins a screening profile to a fake POP3 server, so one pickup() runs the whole path from server
// to inbox and outbox. Calling it again on the same object handles the messages still on the
// server against the files already on disk.
struct FakePickup {
    ScreeningProfile p;
    FakePop3Server server;
    // Passed to each pickup so a test can change the run's settings; left empty when the defaults
    // will do.
    std::function<void(PickupRun&)> tweak;

    QList<StoreResult> pickup() { return p.pickup(server, tweak); }
    // Lines that do not parse are left out, so the sizes compared in the tests count readable
    // records.
    QList<store::MessageRecord> outbox() const {
        QList<store::MessageRecord> records;
        for (const QString& line : p.outboxLines())
            if (const auto r = store::MessageRecord::parse(line)) records.append(*r);
        return records;
    }
    // Reads the first inbox record, and gives an empty string when there is none or it does not
    // parse.
    QString inboxStatus() const {
        const auto record = store::MessageRecord::parse(p.inboxLines().value(0));
        return record ? record->Status : QString();
    }
    QByteArray file(const QString& name) const { return readBytes(p.folder() + name); }
    bool exists(const QString& name) const { return QFile::exists(p.folder() + name); }
};

} // namespace

TEST(FilterActions, TwoMatchedFiltersForwardInOrderWithTheirInformationFiles) {
    FakePickup f;
    f.p.host.setOption("PAddInfo", 0, "1");
    f.p.host.setOption("PMime", 0, "True");
    // The third comma-separated field holds the address to forward to; the fourth and fifth, used
    // in later tests, hold the Cc and Bcc.
    f.p.addFilter("First", {kAllRule}, ",,one@q.org,,,,,,,,");
    f.p.addFilter("Skipped", {kNoMatch}, ",,two@q.org,,,,,,,,");
    f.p.addFilter("Third", {kAllRule}, ",,three@q.org,,,,,,,,");
    f.server.addMessage(mail(), "m-1");
    ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});

    const QList<store::MessageRecord> out = f.outbox();
    ASSERT_EQ(out.size(), 2);
    // A copy's id is the filter's position counted from 0, then fw, then the received message's
    // id. The unmatched filter still takes position 1, so the third one gives 2fwm1.
    EXPECT_EQ(out[0].Id, "0fwm1");
    EXPECT_EQ(out[1].Id, "2fwm1");
    EXPECT_EQ(out[0].To, "one@q.org");
    EXPECT_EQ(out[1].To, "three@q.org");
    EXPECT_EQ(out[0].Status, "1");
    EXPECT_EQ(out[0].From, "bert@y.org");
    EXPECT_EQ(out[0].Subject, "Fw: Plans");
    EXPECT_EQ(out[0].Attachments, "vantro_info.txt");
    EXPECT_EQ(out[0].Account, f.p.mailbox);
    // Status 2 marks the received message as forwarded; a message both forwarded and replied to
    // ends with 7 in a later test.
    EXPECT_EQ(f.inboxStatus(), "2");
    EXPECT_EQ(f.p.host.addedRows.size(), 3) << "two copies and the received message shown";

    // The copy carries the received page and side file unchanged.
    EXPECT_EQ(f.file("0fwm1.htm"), f.file("m1.htm"));
    EXPECT_EQ(f.file("2fwm1.hre"), f.file("m1.hre"));

    // Each copy has its own information file, naming the filter that caused it, so the two copies
    // cannot share one.
    const QByteArray info = f.file("2fwm1vantro_info.txt");
    EXPECT_TRUE(info.startsWith("Message Information File\r\n\r\nThis message has been "
                                "redirected by Vantro software.\r\n"));
    EXPECT_TRUE(info.contains("\r\n\r\n--- ORIGINAL MESSAGE DETAILS ---\r\n"));
    EXPECT_TRUE(info.contains("--- REASON FOR FORWARDING (Filter: Third) ---\r\n\r\nMatched the "
                              "'all messages' filter.\r\n\r\n\r\n--- ORIGINAL MESSAGE HEADER "
                              "---\r\n\r\nFrom: Bert <bert@y.org>\r\n"));
    EXPECT_TRUE(info.endsWith("Date: Sat, 9 Mar 2024 14:00:00 +0000\r\n\r\n"));
    EXPECT_TRUE(f.file("0fwm1vantro_info.txt").contains("(Filter: First)"));
}

TEST(FilterActions, TheCopyFormatFollowsTheMainWindowChoice) {
    // Choice 1 gives text even for an HTML message and 0 gives HTML even for a plain one, while 2
    // follows the format of the received message.
    const struct {
        int choice;
        QByteArray raw;
        QString format;
        bool text;
    } cases[] = {
        {1, htmlMail(), "text", true},
        {2, htmlMail(), "html", false},
        {0, mail(), "html", false},
        {2, mail(), "text", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        FakePickup f;
        f.p.host.setOption("PMime", c.choice, "True");
        f.p.addFilter("F", {kAllRule}, ",,one@q.org,,,,,,,,");
        f.server.addMessage(c.raw, "m-1");
        ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
        ASSERT_EQ(f.outbox().size(), 1);
        EXPECT_EQ(f.outbox()[0].Format, c.format);
        // A text copy has a .txt file of its own; an HTML copy must not have one.
        EXPECT_EQ(f.exists("0fwm1.txt"), c.text);
        EXPECT_FALSE(f.exists("0fwm1vantro_info.txt")) << "information file unticked";
        EXPECT_EQ(f.outbox()[0].Attachments, "");
    }
}

TEST(FilterActions, TheFromIsAlwaysAValidAddress) {
    const struct {
        const char* name;
        int choice;
        QString fixed;
        QByteArray from;
        QByteArray extra;
        QString to;
        QString expected;
    } cases[] = {
        {"recipient: first of two", 2, {}, "bert@y.org", {}, "a@q.org%2Cb@q.org", "a@q.org"},
        {"recipient: Cc only", 2, {}, "bert@y.org", {}, {}, "ann@x.org"},
        {"fixed", 1, "me@q.org", "bert@y.org", {}, "a@q.org", "me@q.org"},
        {"fixed, none valid", 1, {}, "bert@y.org", {}, "a@q.org", "ann@x.org"},
        {"sender, Reply-To", 0, {}, "bert@y.org", "Reply-To: rt@y.org\r\n", "a@q.org", "rt@y.org"},
        {"sender, bad Reply-To",
         0,
         {},
         "bert@y.org",
         "Reply-To: nope\r\n",
         "a@q.org",
         "bert@y.org"},
        {"sender, none valid", 0, {}, "nobody", {}, "a@q.org", "ann@x.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePickup f;
        // The %2C in the first case keeps two addresses inside one field of the filter line, where
        // a bare comma would start the next field.
        f.p.addFilter("F", {kAllRule}, ",," + c.to + ",cc@q.org,,,,,,,");
        f.tweak = [&](PickupRun& run) {
            run.nOriginalFrom = c.choice;
            run.sOriginalFrom = c.fixed;
        };
        f.server.addMessage(mail(c.from, c.extra), "m-1");
        ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
        ASSERT_EQ(f.outbox().size(), 1);
        EXPECT_EQ(f.outbox()[0].From, c.expected);
    }
}

TEST(FilterActions, OnlyTheListedAttachmentsTravelWithTheCopy) {
    for (const bool listedInBcc : {true, false}) {
        SCOPED_TRACE(listedInBcc);
        FakePickup f;
        f.p.addFilter("F", {kAllRule}, ",,one@q.org,,boss@q.org,,,,,,");
        f.tweak = [&](PickupRun& run) {
            run.screening.bSizeLimitOn = true;
            run.screening.MaxAttachmentSize = 20;
            run.screening.bSizeLimitListed = true;
            // The empty entry must not match the filter's empty Cc, or the limit would apply in
            // the unlisted case as well.
            run.screening.SizeLimitRecipientList = {"", listedInBcc ? "BOSS@q.org" : "x@q.org"};
        };
        // The contents are 18 and 315 bytes long, one on each side of the limit of 20. The second
        // name, 304 characters, also tests a name too long for common file systems.
        f.server.addMessage(mailWithAttachments({"a,b.txt", QString(300, u'y') + ".bin"}), "m-1");
        ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
        ASSERT_EQ(f.outbox().size(), 1);
        // Takes all that follows the first separator, so it is empty when the first attachment is
        // the only one listed.
        const QString big = f.outbox()[0].Attachments.section("; ", 1);
        EXPECT_EQ(f.outbox()[0].Attachments.section("; ", 0, 0), "ab.txt");
        EXPECT_EQ(big.isEmpty(), listedInBcc);
        EXPECT_TRUE(f.exists("0fwm1ab.txt"));
        // The two counts differ by one file, the large attachment, so a dropped attachment leaves
        // nothing behind on disk.
        EXPECT_EQ(QDir(f.p.folder()).entryList({"0fwm1*"}, QDir::Files).size(), listedInBcc ? 4 : 5)
            << "no file is copied that the copy does not list";
    }
}

TEST(FilterActions, AnAttachmentNamedLikeTheInformationFileKeepsItIntact) {
    FakePickup f;
    f.p.host.setOption("PAddInfo", 0, "1");
    f.p.addFilter("F", {kAllRule}, ",,one@q.org,,,,,,,,");
    f.server.addMessage(mailWithAttachments({"vantro_info.txt"}), "m-1");
    ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
    ASSERT_EQ(f.outbox().size(), 1);
    // The information file keeps its plain name and the received attachment gives way by taking
    // (2). Without this, one would overwrite the other.
    EXPECT_EQ(f.outbox()[0].Attachments, "vantro_info(2).txt; vantro_info.txt");
    EXPECT_TRUE(f.file("0fwm1vantro_info.txt").startsWith("Message Information File"));
    EXPECT_EQ(f.file("0fwm1vantro_info(2).txt"), "content of vantro_info.txt");
}

TEST(FilterActions, AMessageHandledAgainIsNotForwardedOrRepliedTwice) {
    FakePickup f;
    const QString reply = f.p.profile.write("reply.htm", "<p>Away</p>");
    f.p.addFilter("F", {kAllRule}, ",,one@q.org,,,,,1," + reply + ",me@q.org,");
    f.server.addMessage(mail(), "m-1");
    ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
    ASSERT_EQ(f.outbox().size(), 2);
    // The forward is queued before the reply. The reply's id is built like the copy's, with au in
    // place of fw, so the two cannot collide for the same filter and message.
    EXPECT_EQ(f.outbox()[1].Id, "0aum1");
    EXPECT_EQ(f.outbox()[1].Status, "6");
    EXPECT_EQ(f.outbox()[1].To, "bert@y.org");
    EXPECT_EQ(f.inboxStatus(), "7");

    // Without its inbox record and page the message is stored afresh by the next pickup, while the
    // outbox still holds the copy and the reply. Those records must stop a second sending.
    QFile::remove(f.p.inbox());
    QFile::remove(f.p.folder() + "m1.htm");
    ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
    EXPECT_EQ(f.outbox().size(), 2);
    EXPECT_EQ(f.inboxStatus(), "7") << "still forwarded and replied";
}

TEST(FilterActions, ACopyThatCannotBeQueuedLeavesTheMessageOnTheServer) {
    // Append fails on the outbox record, and Write and Sync fail on the copy's side file, so the
    // copy is stopped both while its files are made and after.
    for (const FsOp op : {FsOp::Append, FsOp::Write, FsOp::Sync}) {
        FakePickup f;
        // A successful pickup now deletes the message from the server, so the server's count shows
        // whether the pickup took the message as done.
        f.p.leaveOnServer = false;
        f.p.addFilter("F", {kAllRule}, ",,one@q.org,,,,,,,,");
        f.server.addMessage(mail(), "m-1");
        {
            FaultyFileSystem fs;
            fs.failOn(op, op == FsOp::Append ? ".mhe" : "0fwm1.hre");
            ScopedService<platform::FileSystem> seam(fs);
            EXPECT_EQ(f.pickup(), QList<StoreResult>{StoreResult::StoreFailed});
        }
        EXPECT_TRUE(QDir(f.p.folder()).entryList({"0fw*"}, QDir::Files).isEmpty());
        // The message has to stay on the server until its copy is queued; deleting it earlier
        // would lose the forward for good, as no later pickup could make it.
        EXPECT_EQ(f.server.messages.size(), 1);

        EXPECT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
        EXPECT_EQ(f.outbox().size(), 1);
        EXPECT_TRUE(f.server.messages.isEmpty());
    }
}

TEST(FilterActions, ACopyWhosePickupEndedBeforeItsRecordIsMadeAgain) {
    // What an abrupt end after the copy's files left of them: its files reach the disk together,
    // so a power loss may keep any of them, with or without the page.
    const struct {
        const char* what;
        const char* page; // null: no page left
        const char* side; // null: no side file left
    } cases[] = {
        {"half a page", "half a page", nullptr},
        {"a side file without its page", nullptr, "half a side file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePickup f;
        f.p.host.setOption("PMime", 0, "True"); // an HTML copy: its page is the received page
        f.p.addFilter("F", {kAllRule}, ",,one@q.org,,,,,,,,");
        f.server.addMessage(mail(), "m-1");
        // A complete pickup first produces the genuine files; the steps below then cut the disk
        // back to the state of an interrupted one.
        ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
        // Kept before the file is removed, as the exact content that the remade copy must have.
        const QByteArray side = f.file("0fwm1.hre");
        // Neither the copy's record nor the inbox record was written.
        QFile::remove(f.p.outbox());
        // With the inbox record and the page gone, the next pickup handles the message again and
        // gives it the same id, m1, so the new copy meets the leftovers under 0fwm1.
        QFile::remove(f.p.inbox());
        QFile::remove(f.p.folder() + "m1.htm");
        QFile::remove(f.p.folder() + "0fwm1.htm");
        QFile::remove(f.p.folder() + "0fwm1.hre");
        // Puts back just the damaged part named by the case; a null pointer means that file stays
        // missing.
        if (c.page) f.p.write(f.p.folder() + "0fwm1.htm", {c.page});
        if (c.side) f.p.write(f.p.folder() + "0fwm1.hre", {c.side});

        ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
        ASSERT_EQ(f.outbox().size(), 1);
        EXPECT_EQ(f.outbox()[0].Id, "0fwm1");
        // Leftover files without an outbox record do not count as a queued copy, so they are
        // replaced in full. Keeping them would send half a page, and refusing because of them
        // would block the forward at each pickup.
        EXPECT_EQ(f.file("0fwm1.htm"), f.file("m1.htm"));
        EXPECT_EQ(f.file("0fwm1.hre"), side);
    }
}
