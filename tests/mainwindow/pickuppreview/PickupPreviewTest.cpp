// A pickup and the send of its forwards hold the window's thread between their event pumps; a
// message the user selects in Mail In meanwhile is still served and laid out, and shows soon,
// with no notice, also while the SMTP server takes a second over each reply.
#include "store/DayNumber.h"
#include "tests/mainwindow/DovecotWindowFixture.h"
#include "tests/support/HeldStopwatch.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/StallWatch.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WebPageWait.h"

#include <QDate>
#include <QElapsedTimer>

using namespace testing_support;
using platform::controls::CheckBox;

namespace {

constexpr int kMailInTab = 6;
constexpr int kMessages = 50;
const QString kMailbox = QStringLiteral("ann@x.test");

class PickupPreview : public DovecotWindowFixture {
protected:
    PickupPreview() {
        EXPECT_EQ(smtp.start(slowServer()), "");
        const QString user = prefix + QStringLiteral("0");
        server.setUser(user, "pw");
        for (int i = 1; i <= kMessages; ++i)
            server.deliver(user, "From: bert@y.org\nSubject: Note " + QByteArray::number(i) +
                                     "\nContent-Type: text/html\n\n<h1>Note " +
                                     QByteArray::number(i) + "</h1>" +
                                     QByteArray("<p>A line of the note.</p>\n").repeated(200) +
                                     "<p>The last line</p>\n");
        program.write("profiles/Default/Default.prl", "on," + kMailbox.toUtf8() + "\r\n");
        program.write("profiles/Default/" + kMailbox + "/comms.mhd",
                      QStringLiteral("127.0.0.1,%1,pw,127.0.0.1,0,%2,%3,0,1,0,True,,\r\n")
                          .arg(user)
                          .arg(server.port())
                          .arg(smtp.port("open"))
                          .toUtf8());
        queueForwards();
        w.PViewMessage[0].setValue(CheckBox::Checked);
        w.TabStrip1.select(kMailInTab);
        loadProfile();
        // The pumps of the run are the program's own.
        pump.onPump = [this](int) {
            platform::defaultService<platform::EventPump>().pump();
            selectNext();
        };
    }

    static SmtpTestServer::Options slowServer() {
        SmtpTestServer::Options options;
        options.replyDelaySeconds = 1;
        return options;
    }

    // Forwards waiting in Mail Out, sent at the end of the pickup.
    void queueForwards() {
        const QString profile = core::ProfileFolder(program.path(), "Default");
        const QString day = QString::number(store::DayNumber(QDate::currentDate()));
        QStringList records;
        for (int i = 1; i <= kMessages; ++i) {
            const QString id = QStringLiteral("fwd%1").arg(i);
            records.append(QStringList{id, "1", "to@example.test", "me@x.test", "me@x.test", "", "",
                                       "html", "Fwd%2C note " + QString::number(i), "d", "", day,
                                       kMailbox}
                               .join(u','));
            platform::writeLines(store::MailboxFolder(profile, kMailbox) + id + ".htm",
                                 {QStringLiteral("<p>Forwarded note %1</p>").arg(i)});
        }
        platform::writeLines(store::OutboxIndex(profile, "Default"), records);
    }

    // Called in each pump of the run: once the message selected last shows, the next row is
    // selected, until enough were shown while the forwards went out; then the run is stopped.
    void selectNext() {
        if (!expected.isEmpty()) {
            if (w.Viewer2->showing() != Showing::Page || w.Viewer2->locationUrl() != expected)
                return;
            // The time the window's thread waited for a CPU is the busy machine's, not the run's.
            took.append(sinceClick.elapsedMs());
            if (sending) ++shownWhileSending;
            expected.clear();
        }
        // Six shown while the forwards went out, the first of them through the server's slow
        // dialogue whole.
        if (shownWhileSending >= 6 && !smtp.received("open").isEmpty()) {
            w.engineState.StopMail = true;
            return;
        }
        const int rows = w.ListView2.count();
        if (rows < 2) return;
        const QString profile = core::ProfileFolder(program.path(), "Default");
        int next = int(took.size() % rows) + 1;
        if (w.Viewer2->locationUrl() ==
            store::MessageBodyFile(profile, kMailbox, w.ListView2.item(next)->tag()))
            next = next % rows + 1;
        platform::controls::ListItem* row = w.ListView2.item(next);
        sending = smtp.connections("open") > 0;
        expected = store::MessageBodyFile(profile, kMailbox, row->tag());
        sinceClick.start();
        w.ListView2.setSelectedItem(row);
        w.ListView2_ItemClick(row);
    }

    SmtpTestServer smtp;
    QString expected; // the page of the message selected last, until it shows
    HeldStopwatch sinceClick;
    bool sending = false;
    int shownWhileSending = 0;
    QList<qint64> took;
};

} // namespace

TEST_F(PickupPreview, MessagesSelectedDuringAPickupAndASlowSendEachShowSoon) {
    w.show();
    int notices = 0;
    QObject::connect(w.Viewer2, &platform::WebPageView::showingChanged, [&](Showing now) {
        if (now == Showing::Notice) ++notices;
    });
    // The engine runs already, as once the user has looked at a message.
    ASSERT_EQ(showPage(*w.Viewer2, program.write("first.htm", "<p>First</p>")), Showing::Page);

    int menu = -1;
    for (int index : w.mnuFileCollect.indexes())
        if (w.mnuFileCollect[index].caption() == kMailbox) menu = index;
    ASSERT_GE(menu, 0);
    w.mnuFileCollect_Click(menu);
    EXPECT_GE(shownWhileSending, 6) << "shown: " << took.size();
    EXPECT_FALSE(smtp.received("open").isEmpty()) << "no forward went out";
    QStringList times;
    for (qint64 ms : took)
        times << QString::number(ms);
    RecordProperty("shownAfterMs", times.join(' ').toStdString());
    for (qsizetype i = 0; i < took.size(); ++i)
        EXPECT_LT(took[i], 5000) << "selection " << i << " took that many ms to show";
    EXPECT_EQ(notices, 0);
}
