// The refill at the end of a purge: a list whose rows are what the index holds is left as it is,
// however long; after any other change it comes out as a list filled afresh would.
#include "platform/FileSystem.h"
#include "tests/store/MessageListProfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <functional>

using namespace store;
using namespace testing_support;

namespace {

QString record(const QString& id, int day = kToday) {
    return QStringLiteral("%1,4,anna@example.test,z@z.test,,,,html,Subject %1,D,,%2,"
                          "anna@example.test")
        .arg(id)
        .arg(day);
}

// A Mail In of `stored` records kept for 30 days (none, and no index, for -1), filled, its second
// row selected; then a pickup of three messages, each appended to the index and added to the list
// as it is stored.
struct PickedUp : MessageListProfile {
    explicit PickedUp(int stored) {
        QByteArray index;
        for (int n = 1; n <= stored; ++n)
            index += record(QStringLiteral("old%1").arg(n)).toUtf8() + "\r\n";
        if (stored >= 0)
            dir.write("profiles/MessageLists/MessageLists.mhd", index);
        else
            QFile::remove(inboxPath());
        host.mailInDays = 30;
        lists.ShowList("Mail In");
        mailIn.select({"old2"});
        for (int n = 1; n <= 3; ++n) {
            const QString line = record(QStringLiteral("new%1").arg(n));
            appendToInbox(line.toUtf8());
            lists.AddToList(line, "Mail In");
        }
    }
    void editInbox(const QByteArray& from, const QByteArray& to) {
        QByteArray index = inbox();
        ASSERT_TRUE(index.contains(from));
        dir.write("profiles/MessageLists/MessageLists.mhd", index.replace(from, to));
    }
    // The rows of a list filled afresh from the index.
    QStringList fresh() {
        FakeMessageList in, out;
        MessageLists other{host, in, out};
        other.ShowList("Mail In");
        return in.shown();
    }
};

// The real file system, counting the files read whole.
struct WholeReads : platform::RealFileSystem {
    int count = 0;
    std::optional<QByteArray> readFile(const QString& path) override {
        ++count;
        return RealFileSystem::readFile(path);
    }
};

} // namespace

TEST(PurgeRefill, APurgeThatDropsNothingVisitsNoRowHoweverLongTheList) {
    struct Visits {
        int added, removed, read;
    };
    const auto purge = [](int stored) {
        PickedUp p(stored);
        const int fills = p.mailIn.fills;
        p.mailIn.rowsAdded = p.mailIn.rowsRemoved = p.mailIn.rowsRead = 0;
        const QByteArray before = p.inbox();
        WholeReads reads;
        {
            platform::ScopedService<platform::FileSystem> counted(reads);
            p.lists.DeleteMessages("Mail In");
        }
        EXPECT_EQ(reads.count, 0) << "the index was read whole";
        const Visits visits{p.mailIn.rowsAdded, p.mailIn.rowsRemoved, p.mailIn.rowsRead};
        EXPECT_EQ(p.inbox(), before);
        EXPECT_EQ(p.mailIn.fills, fills);
        EXPECT_EQ(p.mailIn.rowCount(), std::max(stored, 0) + 3);
        EXPECT_EQ(p.mailIn.shown(), p.fresh());
        if (stored >= 2) {
            EXPECT_EQ(p.mailIn.selectedRows(), QList<int>{2}) << "the selection stays where it was";
        }
        return visits;
    };
    // A Mail In that had no index yet, as before the first pickup: no refill either.
    const Visits firstPickup = purge(-1);
    EXPECT_EQ(firstPickup.added, 0);
    EXPECT_EQ(firstPickup.removed, 0);
    const Visits shortList = purge(100);
    const Visits longList = purge(20000);
    EXPECT_EQ(longList.added, 0);
    EXPECT_EQ(longList.removed, 0);
    EXPECT_EQ(longList.read, shortList.read) << "rows read grow with the list";
    EXPECT_LE(longList.read, 8);
}

// A purge that drops nothing still writes an index that is not yet as a rewrite writes it, and
// a purge that drops a line drops it, read whole.
TEST(PurgeRefill, AnIndexNotAsARewriteWritesItOrLosingALineIsStillRewritten) {
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> index;
    } cases[] = {
        {"its last line not ended", [](const QByteArray& index) { return index.chopped(2); }},
        {"a byte-order mark", [](const QByteArray& index) { return "\xEF\xBB\xBF" + index; }},
        {"a line past the age limit",
         [](const QByteArray& index) {
             return record("aged", kToday - 40).toUtf8() + "\r\n" + index;
         }},
    };
    for (const auto& c : cases) {
        PickedUp p(100);
        const QByteArray written = p.inbox();
        p.dir.write("profiles/MessageLists/MessageLists.mhd", c.index(written));
        WholeReads reads;
        {
            platform::ScopedService<platform::FileSystem> counted(reads);
            p.lists.DeleteMessages("Mail In");
        }
        EXPECT_EQ(p.inbox(), written) << c.what;
        EXPECT_EQ(reads.count, 1) << c.what;
        EXPECT_EQ(p.mailIn.shown(), p.fresh()) << c.what;
    }
}

TEST(PurgeRefill, AfterAnyOtherChangeThePurgedListIsWhatAFreshFillShows) {
    const struct {
        const char* what;
        std::function<void(PickedUp&)> change;
    } cases[] = {
        {"a record past the age limit",
         [](PickedUp& p) {
             p.editInbox(record("old3").toUtf8(), record("old3", kToday - 40).toUtf8());
         }},
        {"a record waiting for removal", [](PickedUp& p) { p.editInbox("new2,4,", "new2,3,"); }},
        {"a line that holds no record", [](PickedUp& p) { p.appendToInbox(",4,x,,,"); }},
        {"rows deleted during the run",
         [](PickedUp& p) {
             p.deleteDuringARun({"old1", "new3"});
         }},
        {"the index changed between runs, its length kept",
         [](PickedUp& p) { p.editInbox("Subject old4", "Subject oldX"); }},
        {"a line read as Windows-1252",
         [](PickedUp& p) {
             p.editInbox("Subject old4", "Subj\xE9"
                                         "ct old4");
         }},
        {"a row added whose line never reached the index",
         [](PickedUp& p) { p.lists.AddToList(record("lost"), "Mail In"); }},
        {"the View menu changed since the fill",
         [](PickedUp& p) {
             p.host.filter.setAccounts({"anna@example.test"});
             p.host.filter.setAccountChecked(0, false);
         }},
    };
    for (const auto& c : cases) {
        PickedUp p(100);
        c.change(p);
        p.lists.DeleteMessages("Mail In");
        EXPECT_EQ(p.mailIn.shown(), p.fresh()) << c.what;
    }
    // A record another writer put in an index that did not exist when the list was filled.
    PickedUp p(-1);
    p.appendToInbox(record("other").toUtf8());
    p.lists.DeleteMessages("Mail In");
    EXPECT_EQ(p.mailIn.shown(), p.fresh());
    EXPECT_EQ(p.mailIn.rowCount(), 4);
}
