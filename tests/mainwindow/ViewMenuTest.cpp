// The message menu and the View menu of the two message lists in the main window: the toggles
// with the lists they filter, the pictures' pop-ups and highlight, and printing the preview.
#include "core/ProfileFiles.h"
#include "core/ProfileLists.h"
#include "platform/TextFile.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakePrintService.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QSignalSpy>

using namespace testing_support;
using platform::controls::ListView;
using platform::controls::MenuItem;

namespace {

// The list numbers run opposite to the tabs: Mail In on tab 6 is ListView2, Mail Out on tab 7 is
// ListView1.
constexpr int kMailInTab = 6;
constexpr int kMailOutTab = 7;

// An index line of message `id` with status `code` in the folder of `account`.
QString record(const QString& id, int code, const QString& account) {
    // The account is written twice, as the third and as the last of 13 comma-separated fields. An
    // id or account containing a comma would shift the fields after it.
    return id + u',' + QString::number(code) + u',' + account +
           QStringLiteral(",from@example.test,,,,html,Subject,Date,,8460,") + account;
}

class MessageLists : public MainWindowFixture {
protected:
    // The order matters: the profile name comes first, then the index files and the mailbox list
    // are written, and only then do Initalise2 and ShowList load them. The digits in each id
    // repeat its status code, so "s10" has code 10. Mail In starts with five rows, one of them
    // Bob's, and Mail Out with seven.
    MessageLists() {
        core::setProfileName("P");
        w.lProfile.setCaption("P");
        files = core::ProfileFiles::of("P");
        QDir().mkpath(files.folder);
        platform::writeLines(files.InboxIndex(), {record("a2", 2, kAnna), record("a4", 4, kAnna),
                                                  record("a7", 7, kAnna), record("a8", 8, kAnna),
                                                  record("b4", 4, kBob)});
        platform::writeLines(files.OutboxIndex(), {record("s0", 0, kAnna), record("o1", 1, kAnna),
                                                   record("u3", 3, kAnna), record("d5", 5, kAnna),
                                                   record("o9", 9, kAnna), record("s10", 10, kAnna),
                                                   record("x12", 12, kAnna)});
        core::WriteMailboxList(files.MailboxList(), {{true, kAnna}, {true, kBob}});
        w.Initalise2();
        w.ShowList("Mail In");
        w.ShowList("Mail Out");
    }
    // The profile name is held outside the window, so it is put back for whatever test runs next
    // in the same process.
    ~MessageLists() override { core::setProfileName("Default"); }

    static QStringList ids(const ListView& list) {
        QStringList out;
        for (int i = 1; i <= list.count(); ++i)
            out.append(list.item(i)->tag());
        // Sorted as text, so comparisons do not depend on the order in which the list shows its
        // rows.
        out.sort();
        return out;
    }
    // The account item captioned `name`.
    int accountItem(const QString& name) const {
        for (int index : w.mnuViewAccountsSub.indexes())
            if (w.mnuViewAccountsSub[index].caption() == name) return index;
        // No item has that caption; a caller must check for -1 before using the result as an
        // index.
        return -1;
    }

    // Default member initialisers run before the constructor body, which already needs both
    // accounts to write the index files.
    const QString kAnna = QStringLiteral("anna@example.test");
    const QString kBob = QStringLiteral("bob@example.test");
    core::ProfileFiles files;
};

class ViewMenuCommands : public MessageLists {};
class MessageMenuCommands : public MessageLists {};

} // namespace

TEST_F(ViewMenuCommands, AnUntickedAccountLeavesMailInAtOnceUntilTheMailboxesAreReloaded) {
    w.TabStrip1.select(kMailInTab);
    ASSERT_EQ(ids(w.ListView2), QStringList({"a2", "a4", "a7", "a8", "b4"}));
    const int bob = accountItem(kBob);
    ASSERT_GE(bob, 0);
    w.mnuViewAccountsSub[bob].click();
    EXPECT_FALSE(w.mnuViewAccountsSub[bob].checked());
    // b4 is Bob's one message, so it alone leaves the list.
    EXPECT_EQ(ids(w.ListView2), QStringList({"a2", "a4", "a7", "a8"}));
    // Mail Out takes it in at its own next reload.
    EXPECT_EQ(w.ListView1.count(), 7);

    // Loading the mailboxes again ticks the accounts again; the refresh below then brings b4 back
    // into the list.
    w.Initalise2();
    for (int index : w.mnuViewAccountsSub.indexes())
        EXPECT_TRUE(w.mnuViewAccountsSub[index].checked()) << index;
    w.mnuMessageRefresh.click();
    EXPECT_EQ(ids(w.ListView2), QStringList({"a2", "a4", "a7", "a8", "b4"}));
}

TEST_F(ViewMenuCommands, StatusTogglesFilterTheListOnScreen) {
    w.TabStrip1.select(kMailOutTab);
    w.mnuViewSent.click();
    w.mnuViewOutbox.click();
    // The two toggles together take out codes 0, 1, 9 and 10; codes 3, 5 and 12 remain.
    EXPECT_EQ(ids(w.ListView1), QStringList({"d5", "u3", "x12"}));
    w.TabStrip1.select(kMailInTab);
    w.mnuViewForwarded.click();
    // The message with code 2 is the one hidden here, and the second click brings it back.
    EXPECT_EQ(ids(w.ListView2), QStringList({"a4", "a7", "a8", "b4"}));
    w.mnuViewForwarded.click();
    EXPECT_TRUE(w.mnuViewForwarded.checked());
    EXPECT_EQ(ids(w.ListView2).size(), 5);
}

TEST_F(ViewMenuCommands, EachPicturePopsUpItsOwnToggles) {
    const MenuItem* mailIn[] = {&w.mnuViewHeld, &w.mnuViewForwarded};
    const MenuItem* mailOut[] = {&w.mnuViewSent, &w.mnuViewOutbox, &w.mnuViewDrafts};
    // The second pass must show the items the first one hid and hide those it showed, so a pop-up
    // that only ever hid items would fail.
    for (bool fromMailIn : {true, false}) {
        SCOPED_TRACE(fromMailIn ? "mView" : "mView1");
        (fromMailIn ? w.mView : w.mView1).click();
        EXPECT_EQ(menus.shown.last(), "mnuView");
        for (const MenuItem* item : mailIn)
            EXPECT_EQ(item->visible(), fromMailIn) << item->name().toStdString();
        for (const MenuItem* item : mailOut)
            EXPECT_EQ(item->visible(), !fromMailIn) << item->name().toStdString();
        EXPECT_TRUE(w.mnuViewAccounts.visible());
        EXPECT_TRUE(w.s28.visible());
    }
    EXPECT_EQ(menus.shown.size(), 2);
}

TEST_F(ViewMenuCommands, TheFirstMoveLightsThePictureAndAMoveOverItsOwnListEndsIt) {
    // Copies of a QIcon share its cache key, so comparing keys tells which picture is shown
    // without looking at pixels. The assertion below makes sure the two can be told apart.
    const qint64 grey = w.CameraGrey.picture().cacheKey();
    const qint64 yellow = w.CameraYellow.picture().cacheKey();
    ASSERT_NE(grey, yellow);
    EXPECT_EQ(w.mView.picture().cacheKey(), grey);
    emit w.mView.mouseMove(0, 0, 10, 10);
    EXPECT_EQ(w.mView.picture().cacheKey(), yellow);
    // A second move sets nothing: what the picture shows stays as it is.
    w.mView.setPicture(QIcon());
    emit w.mView.mouseMove(0, 0, 20, 20);
    EXPECT_TRUE(w.mView.picture().isNull());
    w.mView.setPicture(w.CameraYellow.picture());

    // The mView picture belongs to ListView2, so a move over ListView1 must leave it lit.
    emit w.ListView1.mouseMove(0, 0, 10, 10);
    EXPECT_EQ(w.mView.picture().cacheKey(), yellow);
    emit w.ListView2.mouseMove(0, 0, 10, 10);
    EXPECT_EQ(w.mView.picture().cacheKey(), grey);
    EXPECT_FALSE(w.bViewHighlighted);
    // The Mail Out picture answers its own list.
    emit w.mView1.mouseMove(0, 0, 1, 1);
    emit w.ListView2.mouseMove(0, 0, 1, 1);
    EXPECT_EQ(w.mView1.picture().cacheKey(), yellow);
    emit w.ListView1.mouseMove(0, 0, 1, 1);
    EXPECT_EQ(w.mView1.picture().cacheKey(), grey);
}

TEST_F(ViewMenuCommands, APrintPicturePrintsTheMessageShownButNotTheWelcomePage) {
    FakePrintService printer;
    platform::ScopedService<platform::PrintService> printerInstalled{printer};
    program.write("welcome.htm", "<html><body>Welcome</body></html>");
    program.write("page.htm", "<html><body><p>The message text</p></body></html>");
    for (auto [viewer, print] :
         {std::pair{w.Viewer2, &w.mPrint}, std::pair{w.Viewer1, &w.mPrint1}}) {
        // The fake printer serves both rounds, so its jobs are dropped to let the count start from
        // zero for each viewer.
        printer.jobs.clear();
        // The spy is set up before navigate so that a completion signalled at once is still
        // counted. wait() reacts only to a new signal, which is why count() is looked at first.
        QSignalSpy done(viewer, &platform::BrowserView::documentComplete);
        viewer->navigate(program.file("welcome.htm"));
        ASSERT_TRUE(done.count() > 0 || done.wait(kBackstopMs));
        print->click();
        EXPECT_TRUE(printer.jobs.isEmpty());
        // Without this, the count left by the welcome page would satisfy the next check before
        // page.htm has loaded.
        done.clear();
        viewer->navigate(program.file("page.htm"));
        ASSERT_TRUE(done.count() > 0 || done.wait(kBackstopMs));
        print->click();
        ASSERT_EQ(printer.jobs.size(), 1);
        EXPECT_EQ(printer.jobs[0].text.trimmed(), "The message text");
        EXPECT_TRUE(printer.jobs[0].askUser);
    }
}

TEST_F(MessageMenuCommands, RefreshReloadsOnlyTheListOnScreen) {
    w.TabStrip1.select(kMailInTab);
    platform::writeLines(files.InboxIndex(), {record("new", 4, kAnna)});
    platform::writeLines(files.OutboxIndex(), {record("d9", 5, kAnna)});
    w.mnuMessageRefresh.click();
    EXPECT_EQ(ids(w.ListView2), QStringList({"new"}));
    // The outbox file now holds a single line, so a count of 7 shows that Mail Out was not read
    // again.
    EXPECT_EQ(w.ListView1.count(), 7);
}

TEST_F(MessageMenuCommands, ViewHeadersOpensNothingWithoutASideFile) {
    w.TabStrip1.select(kMailOutTab);
    w.ListView1.setSelectedItem(w.ListView1.item(1));
    w.mnuMessageViewHeaders.click();
    // The test has no handle on a headers window the menu might open, so it searches the
    // application's top-level widgets by object name.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == "frmViewHeaders" && top->isVisible());
    // Tab 1 is not a message tab: Delete must remove nothing there, although a row was selected in
    // ListView1 earlier.
    w.TabStrip1.select(1);
    w.mnuMessageDelete.click();
    EXPECT_EQ(w.ListView1.count(), 7);
}
