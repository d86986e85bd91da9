// The Mail In preview follows the selection: from a click on a row on, nothing of the message
// shown before stays on screen, and whatever changes the list (a pickup and its refill, a
// refresh, a deletion, a sort) the highlighted row is the message the preview shows, so Reply
// and Delete act on the message the user reads.
#include "tests/mainwindow/pickuppreview/PickupPreviewFixture.h"
#include "tests/support/FakeSessionPickup.h"
#include "tests/support/PreviewPages.h"

#include <QImage>
#include <QTest>
#include <functional>

using namespace testing_support;
using platform::controls::ListItem;

namespace {

QByteArray htmlMail(const QByteArray& subject, const QByteArray& body) {
    return "From: Mallory <mallory@example.test>\r\nTo: ann@x.test\r\nSubject: " + subject +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
           "<html><body>" +
           body + "</body></html>\r\n";
}

// Whether the preview's pane, as drawn now, shows the red of the first message anywhere.
bool showsRed(QWidget* pane) {
    const QImage shot = pane->grab().toImage();
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
        }
    return false;
}

class PreviewSelection : public PickupPreviewFixture {
protected:
    QString store(const QByteArray& raw, const QString& uid) {
        const QString id = storeAsPickedUp(w, kMailbox, raw, uid, w.profileFolder() + "/work");
        EXPECT_FALSE(id.isEmpty()) << uid.toStdString();
        return id;
    }

    ListItem* rowOf(const QString& id) const {
        for (int i = 1; i <= w.ListView2.count(); ++i)
            if (w.ListView2.item(i)->tag() == id) return w.ListView2.item(i);
        return nullptr;
    }

    void click(ListItem* row) {
        w.ListView2.setSelectedItem(row);
        w.ListView2_ItemClick(row);
    }

    // Waits until the preview shows the page of the highlighted row, drawn or as the notice.
    bool previewFollowsSelection() {
        return QTest::qWaitFor(
            [&] {
                const ListItem* selected = w.ListView2.selectedItem();
                const auto showing = w.Viewer2->showing();
                return selected && w.Viewer2->locationUrl() == pageOf(selected) &&
                       (showing == Showing::Page || showing == Showing::Notice);
            },
            kPageOutcomeMs);
    }

    QString highlighted() const {
        const ListItem* selected = w.ListView2.selectedItem();
        return selected ? selected->subItem(4) : QStringLiteral("(none)");
    }
};

} // namespace

TEST_F(PreviewSelection, NothingOfTheMessageShownBeforeStaysUnderANewSelection) {
    prepare(0, 0);
    const QString red =
        store(htmlMail("red", "<div style='background:#f00; height:3000px'>red</div>"), "red");
    const QString heavy = store(htmlMail("heavy", markedLetter(256000)), "heavy");
    const QString plain = store(htmlMail("plain", "<p>plain</p>"), "plain");
    w.show();
    w.ShowList("Mail In");
    for (const QString& next : {heavy, plain}) {
        SCOPED_TRACE(next.toStdString());
        click(rowOf(red));
        ASSERT_TRUE(previewFollowsSelection());
        ASSERT_EQ(w.Viewer2->showing(), Showing::Page);
        // Drawn a moment after the engine has it laid out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsRed(w.Viewer2->widget()); }, 20000))
            << "the red message is not on screen";
        click(rowOf(next));
        // At once, and until the new page or its notice is up.
        EXPECT_FALSE(showsRed(w.Viewer2->widget()));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (showsRed(w.Viewer2->widget())) return true;
                return w.Viewer2->showing() == Showing::Page ||
                       w.Viewer2->showing() == Showing::Notice;
            },
            kPageOutcomeMs));
        EXPECT_FALSE(showsRed(w.Viewer2->widget()));
    }
}

TEST_F(PreviewSelection, AfterEachChangeOfTheListTheHighlightedRowIsTheMessageShown) {
    prepare(4, 0);
    // Keep copies 30 days: the pickup ends with the purge, which refills the list.
    w.PDelete[1].setValue(true);
    w.PCboDeleteDays[0].setText(QStringLiteral("30"));
    w.show();
    collect();
    ASSERT_EQ(w.ListView2.count(), 4);
    click(w.ListView2.item(2));
    ASSERT_TRUE(previewFollowsSelection());

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a pickup of three more",
         [&] {
             deliver(3);
             collect();
         }},
        {"a refresh", [&] { w.ShowList("Mail In"); }},
        {"a sort by subject", [&] { w.ListView2_ColumnClick(5); }},
        {"the selected message deleted", [&] { w.DeleteMessages(QString()); }},
        {"another pickup",
         [&] {
             deliver(2);
             collect();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const QString before = highlighted();
        c.make();
        EXPECT_TRUE(previewFollowsSelection())
            << "highlighted: " << highlighted().toStdString()
            << " (before: " << before.toStdString()
            << "), shown: " << w.Viewer2->locationUrl().toStdString();
    }
}
