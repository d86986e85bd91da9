#pragma once
// The Mail In preview of a main window whose mailbox is a user of the shared dovecot with notes
// waiting, and whose Mail Out holds forwards that the pickup's end sends to an SMTP server
// answering each reply a second late.

#include "store/DayNumber.h"
#include "tests/mainwindow/DovecotWindowFixture.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/WebPageWait.h"

#include <QDate>

namespace testing_support {

class PickupPreviewFixture : public DovecotWindowFixture {
protected:
    static constexpr int kMailInTab = 6;
    const QString kMailbox = QStringLiteral("ann@x.test");

    // `notes` notes of about 5 KB on the server, `forwards` forwards waiting in Mail Out.
    void prepare(int notes, int forwards) {
        SmtpTestServer::Options slow;
        slow.replyDelaySeconds = 1;
        EXPECT_EQ(smtp.start(slow), "");
        user = prefix + QStringLiteral("0");
        server.setUser(user, "pw");
        deliver(notes);
        program.write("profiles/Default/Default.prl", "on," + kMailbox.toUtf8() + "\r\n");
        program.write("profiles/Default/" + kMailbox + "/comms.mhd",
                      QStringLiteral("127.0.0.1,%1,pw,127.0.0.1,0,%2,%3,0,1,0,True,,\r\n")
                          .arg(user)
                          .arg(server.port())
                          .arg(smtp.port("open"))
                          .toUtf8());
        queueForwards(forwards);
        w.PViewMessage[0].setValue(platform::controls::CheckBox::Checked);
        w.TabStrip1.select(kMailInTab);
        loadProfile();
    }

    // `notes` more notes on the server, numbered on from those before.
    void deliver(int notes) {
        for (int i = 0; i < notes; ++i) {
            const QByteArray number = QByteArray::number(++delivered);
            server.deliver(user, "From: bert@y.org\nSubject: Note " + number +
                                     "\nContent-Type: text/html\n\n<h1>Note " + number + "</h1>" +
                                     QByteArray("<p>A line of the note.</p>\n").repeated(200) +
                                     "<p>The last line</p>\n");
        }
    }

    // Forwards waiting in Mail Out, sent at the end of the pickup.
    void queueForwards(int forwards) {
        const QString day = QString::number(store::DayNumber(QDate::currentDate()));
        QStringList records;
        for (int i = 1; i <= forwards; ++i) {
            const QString id = QStringLiteral("fwd%1").arg(i);
            records.append(QStringList{id, "1", "to@example.test", "me@x.test", "me@x.test", "", "",
                                       "html", "Fwd%2C note " + QString::number(i), "d", "", day,
                                       kMailbox}
                               .join(u','));
            platform::writeLines(store::MailboxFolder(profile(), kMailbox) + id + ".htm",
                                 {QStringLiteral("<p>Forwarded note %1</p>").arg(i)});
        }
        platform::writeLines(store::OutboxIndex(profile(), "Default"), records);
    }

    QString profile() const { return core::ProfileFolder(program.path(), "Default"); }

    // The page file of the message of `row`.
    QString pageOf(const platform::controls::ListItem* row) const {
        return row ? store::MessageBodyFile(profile(), kMailbox, row->tag()) : QString();
    }

    // File > Collect for the mailbox, as the user chooses it.
    void collect() {
        int menu = -1;
        for (int index : w.mnuFileCollect.indexes())
            if (w.mnuFileCollect[index].caption() == kMailbox) menu = index;
        ASSERT_GE(menu, 0);
        w.mnuFileCollect_Click(menu);
    }

    SmtpTestServer smtp;
    QString user;
    int delivered = 0;
};

} // namespace testing_support
