// The main window and the progress window repainted at a bounded pace while a pickup of 200
// messages pumps events: every pump still runs, every status text is still set, the last one is
// the one on the screen at the end, and Stop ends the run as soon as before.
#include "mainwindow/frmHot.h"
#include "platform/PaintPace.h"
#include "tests/mainwindow/DovecotWindowFixture.h"
#include "tests/support/WaitFor.h"

#include "platform/controls/TextLine.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QWindow>
#include <algorithm>
#include <limits>

using namespace testing_support;

namespace {

constexpr int kMessages = 200;

// What the window's own event filter sees: when each of its repaints starts, and the text its
// status line showed each time that line was painted.
class RepaintWatch : public QObject {
public:
    RepaintWatch(QWidget& window, platform::controls::TextLine& status)
        : window_(window), status_(status) {
        window.installEventFilter(this);
        status.installEventFilter(this);
        clock.start();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::UpdateRequest)
            repaints.append(clock.elapsed());
        if (watched == &status_ && event->type() == QEvent::Paint) painted.append(status_.text());
        return false;
    }
    // The repaints after `from` (ms since the watch began).
    qsizetype repaintsAfter(qint64 from) const {
        return std::count_if(repaints.cbegin(), repaints.cend(),
                             [from](qint64 at) { return at >= from; });
    }
    // The shortest time between two repaints after `from` (ms since the watch began).
    qint64 shortestGapAfter(qint64 from) const {
        qint64 shortest = std::numeric_limits<qint64>::max();
        for (qsizetype i = 1; i < repaints.size(); ++i)
            if (repaints[i - 1] >= from)
                shortest = std::min(shortest, repaints[i] - repaints[i - 1]);
        return shortest;
    }

    QElapsedTimer clock;
    QList<qint64> repaints;
    QStringList painted;

private:
    QWidget& window_;
    platform::controls::TextLine& status_;
};

class ProgressPace : public DovecotWindowFixture {
protected:
    // One mailbox whose server user has kMessages messages of about 20 KB waiting, the profile
    // loaded and the window on the screen.
    void SetUp() override {
        writeList();
        addMailbox(kMailbox);
        QByteArray body;
        for (int line = 0; body.size() < 20000; ++line)
            body += "Line " + QByteArray::number(line) + " of the text of a longer message.\n";
        for (int n = 2; n <= kMessages; ++n)
            server.deliver(prefix + "0", "From: a@y.org\nSubject: Message " +
                                             QByteArray::number(n) + "\n\n" + body);
        loadProfile();
        w.resize(1600, 1000);
        w.show();
        ASSERT_TRUE(waitShown());
        // The test's pump is the program's own, counted.
        pump.onPump = [this](int) {
            platform::defaultService<platform::EventPump>().pump();
            seen.insert(w.StatusPanel.text());
        };
    }
    void writeList() {
        program.write("profiles/Default/Default.prl", "on," + kMailbox.toUtf8() + "\r\n");
    }
    bool waitShown() {
        return waitFor([this] {
            QCoreApplication::processEvents();
            return w.windowHandle() && w.windowHandle()->isExposed();
        });
    }
    // The line of the status text.
    platform::controls::TextLine& statusLabel() {
        return *w.StatusPanel.widget()->findChild<platform::controls::TextLine*>();
    }
    // Lets the window's held repaint come, as the event loop after the run does.
    bool waitPainted(const RepaintWatch& watch) {
        return waitFor([&] {
            QCoreApplication::processEvents();
            return !watch.painted.isEmpty() && watch.painted.last() == w.StatusPanel.text();
        });
    }

    const QString kMailbox = QStringLiteral("pace@x.test");
    QSet<QString> seen;
};

} // namespace

TEST_F(ProgressPace, TheWindowIsRepaintedAtThePaceAndShowsTheLastText) {
    RepaintWatch watch(w, statusLabel());
    const qint64 start = watch.clock.elapsed();
    w.mnuFileCollectAll_Click();
    const qint64 took = watch.clock.elapsed() - start;

    EXPECT_EQ(pickedUp().size(), kMessages);
    EXPECT_GE(pump.pumps, 2 * kMessages);
    EXPECT_GE(seen.size(), kMessages); // the texts were set all along, though few painted
    const qsizetype during = watch.repaints.size();
    EXPECT_LE(during, took / platform::kPaintPaceMs + 2) << "in " << took << " ms";
    EXPECT_GE(watch.shortestGapAfter(start), platform::kPaintPaceMs - 1);
    EXPECT_LT(watch.painted.size(), pump.pumps / 4);

    ASSERT_TRUE(waitPainted(watch)) << w.StatusPanel.text().toStdString();
    // The run's last word: its outbox send, after the pickup's own.
    EXPECT_EQ(watch.painted.last(), QStringLiteral("Sending mail: Done (no messages to send)"));
}

// Its bar moves once a message; each move used to repaint the window and wait for the display
// there and then, 200 times in a pickup of 200.
TEST_F(ProgressPace, TheProgressWindowIsRepaintedAtThePaceToo) {
    mainwindow::frmHot& hot = *w.hotWindow;
    RepaintWatch watch(hot, *qobject_cast<platform::controls::TextLine*>(hot.lblStatus.widget()));
    int shownPumps = 0;
    int lastBar = -1;
    pump.onPump = [&](int) {
        platform::defaultService<platform::EventPump>().pump();
        if (!hot.IsShown()) return;
        ++shownPumps;
        lastBar = hot.pBar->value();
    };
    const qint64 start = watch.clock.elapsed();
    w.mnuFileCollectAll_Click();
    const qint64 took = watch.clock.elapsed() - start;

    EXPECT_EQ(pickedUp().size(), kMessages);
    ASSERT_GE(shownPumps, 2 * kMessages);    // the window was open all along
    EXPECT_EQ(lastBar, hot.pBar->maximum()); // and its bar went all the way
    const qsizetype during = watch.repaintsAfter(start);
    EXPECT_GE(during, 1);
    EXPECT_LE(during, took / platform::kPaintPaceMs + 2) << "in " << took << " ms";
}

TEST_F(ProgressPace, StopEndsTheRunAtTheNextPump) {
    RepaintWatch watch(w, statusLabel());
    int storedAtStop = -1;
    pump.onPump = [&](int) {
        platform::defaultService<platform::EventPump>().pump();
        if (storedAtStop >= 0 || pickedUp().size() < kMessages / 4) return;
        storedAtStop = int(pickedUp().size());
        // The user's click, handled by the next pump as any input is.
        QMetaObject::invokeMethod(
            &w, [this] { w.Toolbar1.click(*w.Toolbar1.button("tbStop")); }, Qt::QueuedConnection);
    };
    w.mnuFileCollectAll_Click();

    ASSERT_GE(storedAtStop, kMessages / 4);
    EXPECT_LE(pickedUp().size(), storedAtStop + 1);
    ASSERT_TRUE(waitPainted(watch));
    EXPECT_EQ(watch.painted.last(), w.StatusPanel.text());
}
