#pragma once
// A main window (MainWindowFixture) whose Default profile's mailboxes are users of the shared
// dovecot, with the event pump a double the test can act through while a pickup runs. Server
// users are named after the running test, so tests of one binary never share a mailbox.

#include "core/ProfileFiles.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/FakeEventPump.h"

namespace testing_support {

class DovecotWindowFixture : public MainWindowFixture {
protected:
    DovecotWindowFixture() {
        EXPECT_TRUE(server.port()) << server.error().toStdString();
        prefix = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name())
                     .toLower()
                     .left(20);
    }
    ~DovecotWindowFixture() override { w.RunningCopy.release(); }

    // A new server user with one message for `mailbox` waiting, and the mailbox's server
    // settings logging in as that user with `password`.
    void addMailbox(const QString& mailbox, const QString& password = QStringLiteral("pw")) {
        const QString user = prefix + QString::number(users++);
        server.setUser(user, "pw");
        server.deliver(user, "From: a@y.org\nSubject: for " + mailbox.toUtf8() + "\n\nHi\n");
        program.write("profiles/Default/" + mailbox + "/comms.mhd",
                      QStringLiteral("127.0.0.1,%1,%2,s,0,%3\r\n")
                          .arg(user, password)
                          .arg(server.port())
                          .toUtf8());
    }
    // The Default profile loaded into the window and this copy's claim on it taken.
    void loadProfile() {
        w.lProfile.setCaption(QStringLiteral("Default"));
        w.Initalise();
        ASSERT_EQ(w.RunningCopy.claim(program.path(), QStringLiteral("Default")),
                  core::SingleInstance::Claim::Claimed);
    }
    // The mailboxes of the stored messages, in the order they were stored.
    QStringList pickedUp() const {
        QStringList out;
        const QString profile = core::ProfileFolder(program.path(), "Default");
        for (const QString& line : platform::readLines(store::InboxIndex(profile, "Default")))
            if (const auto record = store::MessageRecord::parse(line)) out.append(record->Account);
        return out;
    }

    DovecotServer& server = DovecotServer::shared();
    FakeEventPump pump;
    platform::ScopedService<platform::EventPump> pumpInstalled{pump};
    QString prefix;
    int users = 0;
};

} // namespace testing_support
