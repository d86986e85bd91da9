// A pickup and the send of its forwards hold the window's thread between their event pumps; a
// message the user selects in Mail In meanwhile is still served and laid out, and shows soon,
// with no notice, also while the SMTP server takes a second over each reply: twenty messages
// selected one after another while the forwards go out each show, and none is the notice.
#include "tests/mainwindow/pickuppreview/PickupPreviewFixture.h"
#include "tests/support/HeldStopwatch.h"

using namespace testing_support;

namespace {

constexpr int kMessages = 50;
constexpr int kShownWhileSending = 20;

class PreviewDuringSend : public PickupPreviewFixture {
protected:
    PreviewDuringSend() {
        prepare(kMessages, kMessages);
        // The pumps of the run are the program's own.
        pump.onPump = [this](int) {
            platform::defaultService<platform::EventPump>().pump();
            selectNext();
        };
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
        // Shown while the forwards went out, the first of them through the server's slow
        // dialogue whole.
        if (shownWhileSending >= kShownWhileSending && !smtp.received("open").isEmpty()) {
            w.engineState.StopMail = true;
            return;
        }
        const int rows = w.ListView2.count();
        if (rows < 2) return;
        int next = int(took.size() % rows) + 1;
        if (w.Viewer2->locationUrl() == pageOf(w.ListView2.item(next))) next = next % rows + 1;
        platform::controls::ListItem* row = w.ListView2.item(next);
        sending = smtp.connections("open") > 0;
        expected = pageOf(row);
        sinceClick.start();
        w.ListView2.setSelectedItem(row);
        w.ListView2_ItemClick(row);
    }

    QString expected; // the page of the message selected last, until it shows
    HeldStopwatch sinceClick;
    bool sending = false;
    int shownWhileSending = 0;
    QList<qint64> took;
};

} // namespace

TEST_F(PreviewDuringSend, MessagesSelectedDuringAPickupAndASlowSendEachShowSoon) {
    w.show();
    int notices = 0;
    QObject::connect(w.Viewer2, &platform::WebPageView::showingChanged, [&](Showing now) {
        if (now == Showing::Notice) ++notices;
    });
    // The engine runs already, as once the user has looked at a message.
    ASSERT_EQ(showPage(*w.Viewer2, program.write("first.htm", "<p>First</p>")), Showing::Page);

    collect();
    EXPECT_GE(shownWhileSending, kShownWhileSending) << "shown: " << took.size();
    EXPECT_FALSE(smtp.received("open").isEmpty()) << "no forward went out";
    QStringList times;
    for (qint64 ms : took)
        times << QString::number(ms);
    RecordProperty("shownAfterMs", times.join(' ').toStdString());
    for (qsizetype i = 0; i < took.size(); ++i)
        EXPECT_LT(took[i], 5000) << "selection " << i << " took that many ms to show";
    EXPECT_EQ(notices, 0);
}
