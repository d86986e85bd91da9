// The first-run guide on a main window: which stage each step shows, what the guide's buttons
// and keys do, and how its flags move. Time moves only when a test advances the timers.
#include "mailboxes/frmAccountWizard.h"
#include "mailboxes/frmComms.h"
#include "mainwindow/WelcomeStages.h"
#include "mainwindow/frmWelcome.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QCoreApplication>
#include <QTest>

using mainwindow::ChooseWelcomeStage;
using mainwindow::frmWelcome;
using mainwindow::WelcomeStageView;
using platform::controls::ListItem;

namespace {

// Steps the first-run guide by its timer and checks the window it shows, from stage 0 to stage 6.
// The rows in the mailbox, filter and Mail In lists, together with bWelcome, bWelcome2 and
// sWelcomeError in the engine state, decide the stage. A test sets these, calls step() and looks
// at the guide it returns; pressing a button there changes the flags that the next step reads.
const QString kStage0First = "Welcome! It looks like you've just installed this program - maybe "
                             "you could use some help!";
const QString kStage2First =
    "That's it - you have set up a mailbox and a filter - you can now use this program.";
const QString kStage3First = "Oops - there seems to have been an error with the send / receive "
                             "mail option thus: ";

// The profile caption is set first, and the tests add rows themselves, so a test begins with empty
// lists.
class FirstRunGuide : public testing_support::MainWindowFixture {
protected:
    FirstRunGuide() { w.lProfile.setCaption("Default"); }
    ~FirstRunGuide() override {
        // A closed guide is deleted by a posted event, and no event loop runs here to deliver it.
        // This does so while the main window still exists, as the base class is destroyed
        // afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Adds to the rows already there, so a test that wants exact counts clears the lists first.
    // mailboxRows is not emptied by that clearing; use its pointers only where the list was left
    // alone.
    void setRows(int mailboxes, int filters) {
        for (int i = 1; i <= mailboxes; ++i) {
            mailboxRows.append(w.Mailboxes.add());
            mailboxRows.last()->setSubItem(1, QString("m%1@x.org").arg(i));
        }
        for (int i = 1; i <= filters; ++i)
            w.lFilters.add()->setSubItem(1, QString("f%1").arg(i));
    }
    // Enables Timer4 and lets its 2 seconds pass; the guide's window when one is shown.
    frmWelcome* step() {
        w.Timer4.setEnabled(true);
        timers.advance(2000);
        return shown();
    }
    frmWelcome* shown() const {
        // The guide may be gone or merely hidden, and both count as not shown.
        frmWelcome* guide = w.welcomeWindow;
        return guide && guide->isVisible() ? guide : nullptr;
    }
    // Which buttons show: "Yes No!" or "Close Window".
    static QString buttons(const frmWelcome& guide) {
        QStringList on;
        for (const platform::controls::CommandButton* b :
             {&guide.Command1, &guide.Command2, &guide.Command3})
            if (b->visible()) on.append(b->caption());
        return on.join(' ');
    }
    QList<mailboxes::frmComms*> openComms() const {
        QList<mailboxes::frmComms*> open;
        // Settings windows that were closed may still be children of the main window, so only
        // visible ones are counted.
        for (auto* window : w.findChildren<mailboxes::frmComms*>())
            if (window->isVisible()) open.append(window);
        return open;
    }

    // Refers into the main window, so it must not be used once a test has destroyed that window.
    engine::EngineState& state = w.engineState;
    QList<ListItem*> mailboxRows;
};

} // namespace

TEST_F(FirstRunGuide, EachStepShowsTheStageTheListsAndFlagsCallFor) {
    // Missing rows come before the flags: without a mailbox it is stage 0 even with bWelcome2 set.
    // With both lists filled, bWelcome gives stage 2 and hands over to bWelcome2; the step after
    // that shows the result and clears bWelcome2 too. With neither flag set nothing opens.
    struct Case {
        const char* name;
        int mailboxes, filters;
        bool welcome, welcome2;
        int stage; // -1: nothing shown
        bool welcomeAfter, welcome2After;
    } cases[] = {
        {"no mailbox", 0, 1, false, true, 0, true, true},
        {"no filter", 1, 0, false, false, 1, true, false},
        {"set-up asked for", 1, 1, true, false, 2, false, true},
        {"result awaited", 1, 1, false, true, 6, false, false},
        {"idle", 1, 1, false, false, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Mailboxes.clear();
        w.lFilters.clear();
        setRows(c.mailboxes, c.filters);
        state.bWelcome = c.welcome;
        state.bWelcome2 = c.welcome2;
        frmWelcome* guide = step();
        // The timer switches itself off after a step, so each step needs a new enabling.
        EXPECT_FALSE(w.Timer4.enabled());
        EXPECT_EQ(state.bWelcome, c.welcomeAfter);
        EXPECT_EQ(state.bWelcome2, c.welcome2After);
        if (c.stage < 0) {
            EXPECT_EQ(guide, nullptr);
            continue;
        }
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->WelcomeStage, c.stage);
        EXPECT_EQ(guide->windowTitle(), "  Welcome to Vantro");
        EXPECT_TRUE(guide->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(guide->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Without a parent the guide is a window of its own, and Qt will not delete it along with
        // the main window.
        EXPECT_EQ(guide->parentWidget(), nullptr);
        // Closes the guide so that the idle case, which expects none, does not find this one still
        // open.
        guide->Command3_Click();
    }
}

TEST_F(FirstRunGuide, ResultStageFollowsTheErrorAndTheRowCounts) {
    const QString error = "Connection Error on account a@x.org: refused";
    // The error is looked at first: with it, one mailbox gives stage 3 and two give stage 4, and
    // the three Mail In rows of the first case change nothing. Without an error, a Mail In row
    // gives stage 5 and an empty list stage 6.
    struct Case {
        QString error;
        int mailboxes, mailIn;
        int stage;
        QString first, second, buttons;
    } cases[] = {
        {error, 1, 3, 3, kStage3First + error,
         "You need to manually check your Server settings - do you want to do this now?",
         "Yes No!"},
        {error, 2, 0, 4,
         "Oops - there seems to have been an error with the send / receive mail option. You need "
         "to manually check your Server settings - in the 'Mailboxes' tab select 'Setup'. More "
         "information about the error is below:",
         error, "Close Window"},
        {"", 2, 1, 5,
         "Great - we've successfully done the pickup of mail. You won't see this startup screen "
         "again - to set up Mailboxes and Filters next time, click the program tab of the same "
         "name and hit 'Add'.",
         "To view your mail hit the 'Mail In' or 'Mail Out' tabs in the main program. Do you want "
         "to take a look now?",
         "Yes No!"},
        {"", 1, 0, 6,
         "Great - we've successfully checked mail - this time there was none on your mailserver."
         "          To pick up mail next time - use the 'Send / Rcv' button at the left side of "
         "the program.",
         "NOTE: You won't see this startup screen again - to set up Mailboxes or Filters next "
         "time, click the program tabs of the same name and hit 'Add'.",
         "Close Window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Stage 3 is passed in for all four cases; the function turns it into 3, 4, 5 or 6 from
        // the other arguments.
        const WelcomeStageView view = ChooseWelcomeStage(3, c.error, c.mailboxes, c.mailIn);
        EXPECT_EQ(view.stage, c.stage);
        EXPECT_EQ(view.label1, c.first);
        EXPECT_EQ(view.label2, c.second);
        EXPECT_EQ(view.closeOnly, c.buttons == "Close Window");
    }

    // On the window, from the lists' rows: Mail In rows of earlier pickups count too.
    setRows(2, 1);
    // An empty row is enough, since only the number of rows matters.
    w.ListView2.add();
    state.bWelcome2 = true;
    frmWelcome* guide = step();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->WelcomeStage, 5);
    EXPECT_EQ(buttons(*guide), "Yes No!");
    guide->Command1_Click();
    EXPECT_EQ(w.TabStrip1.selectedCaption(), "Mail In");
    EXPECT_TRUE(w.ListView2.widget()->isVisibleTo(&w));

    // The step before cleared this flag when it showed its result, so it is set again. The two
    // mailbox rows are still there, which makes the error stage 4 and not 3.
    state.bWelcome2 = true;
    state.sWelcomeError = error;
    guide = step();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->WelcomeStage, 4);
    EXPECT_EQ(guide->Label2.caption(), error);
    EXPECT_EQ(buttons(*guide), "Close Window");
}

TEST_F(FirstRunGuide, NoAndCloseWindowEndTheGuideTheCloseBoxLeavesItsFlags) {
    setRows(1, 1);
    for (const char* button : {"No!", "Close Window", "close box"}) {
        SCOPED_TRACE(button);
        state.bWelcome = true;
        frmWelcome* guide = step(); // stage 2: bWelcome2 now set
        ASSERT_NE(guide, nullptr);
        // Set only after the step, so that what remains of it shows the effect of the button
        // alone.
        state.sWelcomeError = "err";
        const bool closeBox = QString(button) == "close box";
        // Stage 2 shows Yes and No!, not Close Window, so that button's handler is called
        // directly.
        if (QString(button) == "No!")
            guide->Command2.click();
        else if (closeBox)
            guide->close();
        else
            guide->Command3_Click();
        EXPECT_EQ(shown(), nullptr);
        EXPECT_EQ(state.bWelcome, false);
        // The buttons clear bWelcome2 and the error, which ends the guide. The close box keeps
        // both, so the result can still be shown at a later step.
        EXPECT_EQ(state.bWelcome2, closeBox);
        EXPECT_EQ(state.sWelcomeError, closeBox ? "err" : "");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.welcomeWindow, nullptr); // unloaded: the next step makes a new one
        // Puts back what the close box left, so that a case added after it would start from
        // cleared flags.
        state.bWelcome2 = false;
        state.sWelcomeError.clear();
    }
}

TEST_F(FirstRunGuide, TwoEnablingsGiveOneStep) {
    setRows(1, 1);
    state.bWelcome = true;
    w.Timer4.setEnabled(true);
    w.Timer4.setEnabled(true);
    // Long enough for five periods of two seconds, so a timer that kept running would show itself.
    timers.advance(10000);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->WelcomeStage, 2); // a second step would have moved on to the result
    EXPECT_TRUE(state.bWelcome2);
}

TEST_F(FirstRunGuide, StepOnAnOpenWindowChangesItInPlace) {
    setRows(0, 0);
    frmWelcome* guide = step();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Label1.caption(), kStage0First);
    setRows(1, 1);
    // The same pointer comes back: an open guide is given the new stage, not replaced by a second
    // window.
    EXPECT_EQ(step(), guide);
    EXPECT_EQ(guide->WelcomeStage, 2);
    EXPECT_EQ(guide->Label1.caption(), kStage2First);
    EXPECT_EQ(buttons(*guide), "Yes No!");
}

TEST_F(FirstRunGuide, YesAtTheFailedResultOpensTheSelectedMailboxsServerSettings) {
    setRows(1, 1);
    w.Mailboxes.setSelectedItem(mailboxRows[0]);
    // Starts on another tab, so that the move to tab 1 below can only come from the guide's Yes.
    w.TabStrip1.select(4);
    state.bWelcome2 = true;
    state.sWelcomeError = "Connection Error on account m1@x.org: refused";
    frmWelcome* guide = step();
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->WelcomeStage, 3);
    guide->Command1.click();
    EXPECT_EQ(shown(), nullptr);
    // Setting this flag again is what makes the next step offer the test pickup, stage 2.
    EXPECT_TRUE(state.bWelcome);
    EXPECT_EQ(state.sWelcomeError, "");
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 1);
    ASSERT_EQ(openComms().size(), 1);
    EXPECT_EQ(openComms()[0]->windowTitle(), " Server Setup for m1@x.org");

    // Closing the settings takes the guide back to the test pickup's offer.
    openComms()[0]->Command3_Click();
    // The test does not enable Timer4 here, so closing the settings must have started it.
    timers.advance(2000);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->WelcomeStage, 2);
}

TEST_F(FirstRunGuide, YesAtTheFirstStageOpensTheAccountWizard) {
    frmWelcome* guide = step();
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->WelcomeStage, 0);
    guide->Command1_Click();
    EXPECT_EQ(shown(), nullptr);
    auto* wizard = w.findChild<mailboxes::frmAccountWizard*>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(state.bWelcome); // the wizard's finish brings the next step
}

TEST_F(FirstRunGuide, ArrowKeysMoveTheFocusBetweenYesAndNo) {
    setRows(1, 0);
    frmWelcome* guide = step();
    ASSERT_NE(guide, nullptr);
    // A release on a button reaches the window.
    QTest::keyRelease(guide->Command2.widget(), Qt::Key_Left);
    EXPECT_EQ(guide->focusWidget(), guide->Command1.widget());
    QTest::keyRelease(guide->Command1.widget(), Qt::Key_Right);
    EXPECT_EQ(guide->focusWidget(), guide->Command2.widget());
    QTest::keyRelease(guide, Qt::Key_Up);
    // Up is not one of the guide's keys, so the focus stays on No!.
    EXPECT_EQ(guide->focusWidget(), guide->Command2.widget());

    state.bWelcome = false;
    state.bWelcome2 = true;
    // With a filter row and bWelcome2 the open guide moves from stage 1 to a result that has only
    // Close Window.
    w.lFilters.add();
    ASSERT_EQ(step(), guide);
    ASSERT_EQ(buttons(*guide), "Close Window");
    guide->Command3.setFocus();
    QTest::keyRelease(guide, Qt::Key_Left);
    // Yes and No! are hidden now, so an arrow key must not move the focus to them.
    EXPECT_EQ(guide->focusWidget(), guide->Command3.widget());
}

TEST_F(FirstRunGuide, GuideWindowGoesWithTheMainWindow) {
    // QPointer turns null when its object is deleted, which lets the test see the deletion without
    // touching the object.
    QPointer<frmWelcome> guide = step();
    ASSERT_NE(guide, nullptr);
    // The guide has no parent, so the main window has to delete it while it is itself destroyed.
    window.reset();
    EXPECT_EQ(guide, nullptr);
}
