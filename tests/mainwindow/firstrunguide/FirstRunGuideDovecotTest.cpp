// The first-run guide's test pickup on a fresh program folder whose two mailboxes are users of
// the shared dovecot: the guide judges the pickup only once the whole pass has ended, and the
// pass runs once however often Yes is pressed meanwhile.
#include "mainwindow/frmWelcome.h"
#include "tests/mainwindow/DovecotWindowFixture.h"

#include <QCoreApplication>

using mainwindow::frmWelcome;
using namespace testing_support;

namespace {

class FirstRunGuideTestPickup : public DovecotWindowFixture {
protected:
    ~FirstRunGuideTestPickup() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Two ticked mailboxes, each a dovecot user with one message waiting, the second logging
    // in with `secondPassword`; one filter; the profile loaded.
    void setUp(const QString& secondPassword = "pw") {
        addMailbox("box1@x.test");
        addMailbox("box2@x.test", secondPassword);
        program.write("profiles/Default/Default.prl", "on,box1@x.test\r\non,box2@x.test\r\n");
        program.write("profiles/Default/DefaultFilters.csv", "on,Everything,,\r\n");
        loadProfile();
        ASSERT_EQ(w.Mailboxes.count(), 2);
        ASSERT_EQ(w.lFilters.count(), 1);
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
