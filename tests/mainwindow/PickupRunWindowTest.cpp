// The pickup with the main window as its host: rows deleted while it runs, and runs asked for
// while a deletion holds the guard.
#include "core/ProfileFiles.h"
#include "engine/CollectMailbox.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakeOnline.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>

using namespace testing_support;

namespace {

// Runs a pickup from a fake POP3 server into the real window and lets pickups and deletions get in
// each other's way. The hooks server.onEvent and dialogs.onShow call back into the window while
// the other operation is still under way. The outcome is then read from the index file, the rows
// of the list, the mailbox folder and what is left on the server.
constexpr int kMailInTab = 6;
const QString kMailbox = "ann@x.org";

class PickupRunInWindow : public MainWindowFixture {
protected:
    PickupRunInWindow() {
        w.lProfile.setCaption("Default");
        profile = core::ProfileFolder(program.path(), "Default");
        program.write("profiles/Default/" + kMailbox + "/comms.mhd", "pop.x.org,ann,pw,s,0\r\n");
        for (int n = 1; n <= 3; ++n)
            server.addMessage("From: bert@y.org\r\nSubject: Note " + QByteArray::number(n) +
                                  "\r\n\r\nText " + QByteArray::number(n) + "\r\n",
                              QStringLiteral("uid-%1").arg(n));
        w.PDelete[2].setValue(true); // incoming mail kept for ever
        w.TabStrip1.select(kMailInTab);
        w.ShowList("Mail In");
    }

    // Reads the index from disk, so it shows what has been stored, not what the list displays. The
    // id is the first field of a line; the server's uid-2 is stored as uid2.
    QStringList inboxIds() const {
        QStringList ids;
        for (const QString& line : platform::readLines(store::InboxIndex(profile, "Default")))
            ids.append(line.section(u',', 0, 0));
        return ids;
    }
    QStringList rowIds() const {
        QStringList ids;
        for (int i = 1; i <= w.ListView2.count(); ++i)
            ids.append(w.ListView2.item(i)->tag());
        return ids;
    }
    QStringList files() const {
        return QDir(store::MailboxFolder(profile, kMailbox)).entryList(QDir::Files, QDir::Name);
    }

    QString profile;
    FakePop3Server server;
    FakePop3Factory factory{server};
    // Members are destroyed in reverse order, so each ScopedService goes before the double it
    // refers to. Keep the doubles declared ahead of them.
    platform::ScopedService<platform::pop3::Pop3SessionFactory> useFactory{factory};
    FakeEventPump pump;
    platform::ScopedService<platform::EventPump> usePump{pump};
    FakeOnline online;
    platform::ScopedService<platform::Online> useOnline{online};
};

} // namespace

TEST_F(PickupRunInWindow, ARowDeletedDuringTheRunIsGoneWithItsFilesAfterIt) {
    bool deleted = false;
    server.onEvent = [&](FakePop3Session&, int, int, int kind) {
        // Waits until two rows are listed and bytes of a message are still arriving, then acts
        // once.
        if (deleted || kind != platform::pop3::StatusBytesOfMessage || w.ListView2.count() < 2)
            return;
        deleted = true;
        w.ListView2.setSelectedItem(nullptr);
        w.ListView2.item(1)->setSelected(true);
        w.DeleteMessages(QString()); // the pickup holds the index: the row is only marked
        EXPECT_EQ(w.ListView2.item(1)->text(), " Deleted");
        EXPECT_EQ(inboxIds().size(), 2);
    };
    engine::CollectMailbox(w, w.engineState, kMailbox, false);

    ASSERT_TRUE(deleted);
    EXPECT_EQ(inboxIds(), QStringList({"uid2", "uid3"}));
    EXPECT_EQ(rowIds(), QStringList({"uid2", "uid3"}));
    EXPECT_EQ(files(), QStringList({"comms.mhd", "uid2.hre", "uid2.htm", "uid3.hre", "uid3.htm"}));
    EXPECT_FALSE(w.hasPendingMarks("Mail In"));
    // The server has given up all three messages, including the one deleted during the run.
    EXPECT_TRUE(server.messages.isEmpty());
}

TEST_F(PickupRunInWindow, APickupAskedForUnderAFailedDeletionsMessageIsRefused) {
    engine::CollectMailbox(w, w.engineState, kMailbox, false);
    ASSERT_EQ(inboxIds().size(), 3);
    server.addMessage("From: carl@z.org\r\nSubject: Later\r\n\r\nText\r\n", "uid-4");

    // Installed after the first pickup, so that its messages are stored normally and the deletion
    // is what meets the failing rename.
    FaultyFileSystem fs;
    fs.failOn(FsOp::Rename);
    platform::ScopedService<platform::FileSystem> useFs(fs);
    QString statusUnderBox;
    dialogs.onShow = [&](const FakeDialogs::Shown&) {
        // Both calls are made while the deletion's message is up and the guard is still held.
        engine::CollectMailbox(w, w.engineState, kMailbox, false);
        statusUnderBox = w.StatusPanel.text();
        w.DeleteMessages(QString());
    };
    w.ListView2.item(1)->setSelected(true);
    w.DeleteMessages(QString());

    ASSERT_EQ(dialogs.shown.size(), 1) << "the second deletion was refused, asking nothing";
    EXPECT_EQ(statusUnderBox, "Please wait - messages are being deleted");
    // Still the one session of the first pickup: the refused run made no other, and uid-4 stays on
    // the server.
    EXPECT_EQ(server.sessionsMade, 1);
    EXPECT_EQ(server.messages.size(), 1);
    EXPECT_EQ(w.StatusPanel.text(), "Please wait - messages are being deleted");

    // Once the deletion has ended, both run again.
    dialogs.onShow = nullptr;
    fs.clearFailures();
    engine::CollectMailbox(w, w.engineState, kMailbox, false);
    // The failed deletion took nothing out of the index: three earlier ids and the late one make
    // four.
    EXPECT_EQ(inboxIds().size(), 4);
}
