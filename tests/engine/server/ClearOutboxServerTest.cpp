// The outbox sending run with the real SMTP component, against aiosmtpd on 127.0.0.1.
#include "platform/smtp/SmtpResultCode.h"
#include "tests/engine/OutboxProfile.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/SmtpServerEnvironment.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString kUser = QStringLiteral("sender");
const QString kPassword = QStringLiteral("pass-word");

// Null until the environment registered below has been set up, so it may be used inside tests but
// not while the file's static objects are being initialised.
SmtpTestServer* server = nullptr;

SmtpTestServer::Options serverOptions() {
    SmtpTestServer::Options options;
    options.user = kUser;
    options.password = kPassword;
    return options;
}

// Registration runs during static initialisation, and GoogleTest takes ownership of the
// environment, so nothing here deletes it. kUser and kPassword must stay defined above, because
// objects in one file are initialised from top to bottom and serverOptions() copies both.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(server, serverOptions()));

class ClearOutbox : public ::testing::Test {
protected:
    // The tests share one server, so mail left by an earlier test would upset the counts of the
    // next, such as the exact 3 messages expected on "auth".
    void SetUp() override { server->clear(); }
};

} // namespace

TEST_F(ClearOutbox, SendsTheForwardTheReplyAndTheMessageAndLeavesTheDraft) {
    OutboxProfile box;
    box.comms(QStringLiteral("pop.example,%1,%2,127.0.0.1,0,110,%3,0,1,1,True,,")
                  .arg(kUser, kPassword)
                  .arg(server->port("auth")));
    const QString draft = box.record("draft", "5", 1);
    box.outbox({box.record("fwd", "1", 3), box.record("reply", "6", -1),
                box.record("own", "9", 0, kAcct, "me@example.com", "a@example.com; b@example.com"),
                draft});
    // The composed message carries an inline image.
    QStringList own = box.indexLines();
    own[2].replace(",d,,", ",d,logo.gif,");
    platform::writeLines(box.index(), own);
    platform::writeLines(box.folder() + "own.hre", {"--- ATTACHMENT HEADERS ---", "logo1,logo.gif",
                                                    "--- END ATTACHMENT HEADERS ---"});
    platform::writeLines(box.folder() + "ownlogo.gif", {"GIF89a"});

    box.run();

    const QList<ReceivedMail> mail = server->received("auth");
    ASSERT_EQ(mail.size(), 3);
    EXPECT_EQ(mail[0].mailFrom, "me@example.com");
    EXPECT_EQ(mail[0].rcptTos, QStringList{"to@example.com"});
    EXPECT_EQ(mail[2].rcptTos, (QStringList{"a@example.com", "b@example.com"}));
    EXPECT_TRUE(mail[0].content.contains("Subject: Subject, fwd"));
    EXPECT_TRUE(mail[2].content.contains("Content-ID: <logo1>"));
    EXPECT_TRUE(mail[2].content.contains("logo.gif"));
    const QString today = QString::number(box.today);
    // Sending changes the status by kind: the forward goes from 1 to 10, the reply from 6 to 11
    // and the composed message from 9 to 0.
    EXPECT_EQ(box.status("fwd"), "10");
    EXPECT_EQ(box.status("reply"), "11");
    EXPECT_EQ(box.status("own"), "0");
    for (const char* id : {"fwd", "reply", "own"})
        EXPECT_EQ(box.day(id), today) << id;
    EXPECT_EQ(box.indexLines().value(3), draft);
    EXPECT_EQ(box.host.lastStatus(), "Finished sending mail (3 messages sent, 0 errors)");
    EXPECT_FALSE(QFile::exists(box.errorsFile()));
    EXPECT_FALSE(readBytes(box.profile() + "smtp.log").contains(kPassword.toUtf8()));
}

TEST_F(ClearOutbox, ServerDownKeepsTryingThenGivesUpAndLogsTheErrors) {
    struct Case {
        const char* what;
        QString undelivered;
        QString folderId;
        QString oldStatus;
        bool offered;
    };
    const QList<Case> cases = {
        {"a pickup's send, failed mail kept", "True", "0", "12", false},
        {"a pickup's send, failed mail deleted", "False", "0", "3", false},
        {"a Send Now offers the log", "True", "old", "12", true},
    };
    for (const Case& c : cases) {
        RefusingPort refusing;
        OutboxProfile box;
        box.smtpServer(refusing.port());
        box.host.setOption("PUndelivered", 1, c.undelivered);
        box.outbox({box.record("new", "9", 0), box.record("old", "9", 3)});

        box.run(c.folderId, c.folderId != "0");

        EXPECT_EQ(box.status("new"), "9") << c.what;
        EXPECT_EQ(box.status("old"), c.oldStatus) << c.what;
        const QString line =
            "Error: " + platform::SmtpResultCode()[9] + "(message subject: Subject, %1)\r\n";
        // A run on folder "0" logs a failure for both messages, while a run on "old" logs that one
        // alone; line keeps its %1 open so that it can serve either id.
        const QString lines =
            c.folderId == "0" ? line.arg("new") + line.arg("old") : line.arg("old");
        EXPECT_EQ(readBytes(box.errorsFile()),
                  ("Errors sending mail on Account - ann - date: 2026-03-14 09:30:00\r\n\r\n" +
                   lines + "\r\n")
                      .toUtf8())
            << c.what;
        EXPECT_EQ(box.dialogs.shown.size(), c.offered ? 1 : 0) << c.what;
        EXPECT_TRUE(server->received("open").isEmpty());
    }
}
