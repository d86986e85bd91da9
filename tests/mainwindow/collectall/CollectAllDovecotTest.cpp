// Collect-all passes and menu pickups started from the window, each mailbox a user of the
// shared dovecot: which mailboxes are picked up, in which order, and what a request made from
// inside a running pass does.
#include "tests/mainwindow/DovecotWindowFixture.h"

using namespace testing_support;

namespace {

class CollectAll : public DovecotWindowFixture {
protected:
    // Mailboxes `names` in this order, ticked where `ticked` says, each a dovecot user with one
    // message waiting; the profile loaded and this copy's claim taken.
    void setUp(const QList<std::pair<QString, bool>>& rows) {
        writeList(rows);
        for (const auto& [name, on] : rows)
            addMailbox(name);
        loadProfile();
    }
    void writeList(const QList<std::pair<QString, bool>>& rows) {
        QByteArray list;
        for (const auto& [name, on] : rows)
            list += (on ? "on," : ",") + name.toUtf8() + "\r\n";
        program.write("profiles/Default/Default.prl", list);
    }
    int menuIndexOf(const QString& name) const {
        for (int index : w.mnuFileCollect.indexes())
            if (w.mnuFileCollect[index].caption() == name) return index;
        return -1;
    }

    const QString completed = QStringLiteral("Mail pickup completed");
    const QString refused = QStringLiteral("Please wait - mail is being collected");
};

} // namespace

TEST_F(CollectAll, TickedMailboxesInListOrderAndTheMenuTakesAnUntickedOne) {
    setUp({{"b@x.test", true}, {"off@x.test", false}, {"a@x.test", true}});
    w.mnuFileCollectAll_Click();
    EXPECT_EQ(pickedUp(), QStringList({"b@x.test", "a@x.test"}));
    EXPECT_EQ(tray.tip, completed);
    EXPECT_EQ(w.SchedulerPanel.text(), completed);

    tray.tips.clear();
    w.mnuFileCollect_Click(menuIndexOf("off@x.test"));
    EXPECT_EQ(pickedUp(), QStringList({"b@x.test", "a@x.test", "off@x.test"}));
    EXPECT_TRUE(tray.tips.isEmpty()); // a menu pickup is no pass
    EXPECT_FALSE(w.CollectAllRunning());
}

TEST_F(CollectAll, RequestsFromInsideAPassAreRefusedAndThePassEndsOnce) {
    setUp({{"one@x.test", true}, {"two@x.test", true}});
    int nested = 0;
    pump.onPump = [&](int) {
        if (nested++ > 0) return;
        EXPECT_TRUE(w.CollectAllRunning());
        w.mnuIconSendRecieve_Click();
        EXPECT_EQ(w.StatusPanel.text(), refused);
        w.mnuFileCollect_Click(menuIndexOf("two@x.test"));
        EXPECT_EQ(w.StatusPanel.text(), refused);
        EXPECT_FALSE(tray.tips.contains(completed));
    };
    w.mnuFileCollectAll_Click();
    EXPECT_GT(nested, 0);
    EXPECT_EQ(pickedUp(), QStringList({"one@x.test", "two@x.test"}));
    EXPECT_EQ(tray.tips.count(completed), 1);
    EXPECT_FALSE(w.CollectAllRunning());
}

TEST_F(CollectAll, ListRebuiltDuringAPickupStillTakesEachMailboxOnce) {
    setUp({{"first@x.test", true}, {"second@x.test", true}, {"third@x.test", true}});
    bool moved = false;
    pump.onPump = [&](int) {
        if (moved) return;
        moved = true;
        writeList({{"third@x.test", true}, {"first@x.test", true}, {"second@x.test", true}});
        w.Initalise2();
    };
    w.mnuFileCollectAll_Click();
    EXPECT_TRUE(moved);
    EXPECT_EQ(pickedUp(), QStringList({"first@x.test", "third@x.test", "second@x.test"}));
}

TEST_F(CollectAll, MenuEntryOfANameWithAmpersandPicksUpThatName) {
    setUp({{"a&b@example.test", false}, {"ab@example.test", false}});
    w.mnuFileCollect_Click(menuIndexOf("a&b@example.test"));
    EXPECT_EQ(pickedUp(), QStringList{"a&b@example.test"});
}
