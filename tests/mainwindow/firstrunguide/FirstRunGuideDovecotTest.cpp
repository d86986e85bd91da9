// The first-run guide's test pickup on a fresh program folder whose two mailboxes are users of
// the shared dovecot: the guide judges the pickup only once the whole pass has ended, and the
// pass runs once however often Yes is pressed meanwhile.
#include "core/ProfileFiles.h"
#include "mainwindow/frmWelcome.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/FakeEventPump.h"

#include <QCoreApplication>

using mainwindow::frmWelcome;
using namespace testing_support;

namespace {

class FirstRunGuideTestPickup : public MainWindowFixture {
protected:
    FirstRunGuideTestPickup() {
        EXPECT_TRUE(server.port()) << server.error().toStdString();
        prefix = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name())
                     .toLower()
                     .left(20);
    }
    ~FirstRunGuideTestPickup() override {
        w.RunningCopy.release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Two ticked mailboxes, each a dovecot user with one message waiting; `secondPassword` is
    // the one the second mailbox logs in with. One filter; the profile loaded.
    void setUp(const QByteArray& secondPassword = "pw") {
        QByteArray list;
        for (int i = 1; i <= 2; ++i) {
            const QString name = QString("box%1@x.test").arg(i);
            const QString user = prefix + QString::number(i);
            server.setUser(user, "pw");
            server.deliver(user, "From: a@y.org\nSubject: for " + name.toUtf8() + "\n\nHi\n");
            const QByteArray password = i == 2 ? secondPassword : "pw";
            program.write("profiles/Default/" + name + "/comms.mhd",
                          QStringLiteral("127.0.0.1,%1,%2,s,0,%3\r\n")
                              .arg(user, QString::fromUtf8(password))
                              .arg(server.port())
                              .toUtf8());
            list += "on," + name.toUtf8() + "\r\n";
        }
        program.write("profiles/Default/Default.prl", list);
        program.write("profiles/Default/DefaultFilters.csv", "on,Everything,,\r\n");
        w.lProfile.setCaption(QStringLiteral("Default"));
        w.Initalise();
        ASSERT_EQ(w.Mailboxes.count(), 2);
        ASSERT_EQ(w.lFilters.count(), 1);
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
    frmWelcome* shown() const {
        frmWelcome* guide = w.welcomeWindow;
        return guide && guide->isVisible() ? guide : nullptr;
    }
    // Offers the test pickup (stage 2) and presses Yes on it. While the pass runs, every pump
    // lets the guide's 2 seconds pass and notes whether it judged the pickup already.
    void runTestPickup() {
        w.engineState.bWelcome = true;
        w.Timer4.setEnabled(true);
        timers.advance(2000);
        frmWelcome* offer = shown();
        ASSERT_NE(offer, nullptr);
        ASSERT_EQ(offer->WelcomeStage, 2);
        pump.onPump = [this, offer](int) {
            timers.advance(2000);
            if (!w.engineState.bWelcome2 || shown() != offer) judgedDuringPass = true;
            if (offer->Command1.enabled()) yesEnabledDuringPass = true;
            offer->Command1.click();
            offer->Command1_Click();
        };
        offer->Command1.click();
        pump.onPump = nullptr;
        EXPECT_GT(pump.pumps, 0);
        EXPECT_EQ(shown(), nullptr);
    }

    DovecotServer& server = DovecotServer::shared();
    FakeEventPump pump;
    platform::ScopedService<platform::EventPump> pumpInstalled{pump};
    QString prefix;
    bool judgedDuringPass = false;
    bool yesEnabledDuringPass = false;
};

} // namespace

TEST_F(FirstRunGuideTestPickup, ReportsOnlyAfterBothMailboxesArePickedUp) {
    setUp();
    runTestPickup();
    EXPECT_EQ(pickedUp(), QStringList({"box1@x.test", "box2@x.test"})); // one pass, once each
    EXPECT_FALSE(judgedDuringPass);
    EXPECT_FALSE(yesEnabledDuringPass);

    EXPECT_TRUE(w.Timer4.enabled());
    timers.advance(2000);
    frmWelcome* result = shown();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->WelcomeStage, 5);
    EXPECT_FALSE(w.engineState.bWelcome2);
    EXPECT_EQ(w.ListView2.count(), 2);
}

TEST_F(FirstRunGuideTestPickup, SecondMailboxsFailureIsTheResultAfterThePass) {
    setUp("wrong");
    runTestPickup();
    EXPECT_EQ(pickedUp(), QStringList({"box1@x.test"}));
    EXPECT_FALSE(judgedDuringPass);

    timers.advance(2000);
    frmWelcome* result = shown();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->WelcomeStage, 4);
    EXPECT_TRUE(result->Label2.caption().contains("box2@x.test"))
        << result->Label2.caption().toStdString();
    EXPECT_TRUE(result->Command3.visible());
    EXPECT_FALSE(result->Command1.visible());
}

TEST_F(FirstRunGuideTestPickup, NoDuringTheTestPickupEndsTheGuideAndThePassRunsOn) {
    setUp();
    w.engineState.bWelcome = true;
    w.Timer4.setEnabled(true);
    timers.advance(2000);
    QPointer<frmWelcome> offer = shown();
    ASSERT_NE(offer, nullptr);
    pump.onPump = [&](int) {
        if (offer && offer->isVisible()) offer->Command2.click();
    };
    offer->Command1.click();
    EXPECT_EQ(pickedUp(), QStringList({"box1@x.test", "box2@x.test"}));
    EXPECT_FALSE(w.engineState.bWelcome || w.engineState.bWelcome2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(offer, nullptr);
    timers.advance(10000);
    EXPECT_EQ(shown(), nullptr);
}
