/*
 * Drives a wizard of three pages through its buttons' captions, its page check and its question on
 * closing. The wizard gets its frames and buttons from a small window and reaches its owner
 * through callbacks, which each test sets before it moves between pages. Message boxes go to a
 * fake that records them and hands out prepared answers.
 */
#include "platform/controls/Controls.h"
#include "tests/support/FakeDialogs.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace platform::controls;
using testing_support::FakeDialogs;

namespace {

// Wizard is built from the frames and the three buttons, so it has to stay the last member.
// Command2 goes back, Command1 goes on or finishes, and Command3 cancels.
struct ThreePages : QWidget {
    ControlCollection Controls{this};
    ControlArray<Frame> Frame1{Controls, "Frame1", {0, 1, 2}, FrameStyle::Borderless};
    CommandButton Command2{Controls, "Command2"};
    CommandButton Command1{Controls, "Command1"};
    CommandButton Command3{Controls, "Command3"};
    WizardFrame Wizard{Frame1, Command2, Command1, Command3};
};

} // namespace

TEST(WizardFrame, NextRunsThePageCheckAndTheLastPageFinishes) {
    ThreePages w;
    bool pass = false;
    int finished = 0;
    QList<int> shown;
    // The callbacks capture by reference, so changing pass later changes the result of the check
    // without setting it again.
    w.Wizard.validate = [&] { return pass; };
    w.Wizard.finish = [&] { ++finished; };
    w.Wizard.pageShown = [&](int page) { shown.append(page); };
    EXPECT_EQ(w.Command2.caption(), "< Back");
    EXPECT_EQ(w.Command3.caption(), "Cancel");
    EXPECT_FALSE(w.Command2.enabled());

    w.Wizard.next(); // the check fails: the page stays
    EXPECT_EQ(w.Wizard.page(), 0);
    pass = true;
    w.Wizard.next();
    w.Wizard.next();
    EXPECT_EQ(w.Wizard.page(), 2);
    EXPECT_EQ(w.Command1.caption(), "Finish");
    EXPECT_TRUE(w.Command2.enabled());
    EXPECT_FALSE(w.Frame1[0].visible());
    EXPECT_TRUE(w.Frame1[2].visible());
    EXPECT_EQ(finished, 0);
    // The check still passes, but page 2 is the last: finish runs once, and the page stays.
    w.Wizard.next();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(w.Wizard.page(), 2);

    // The argument is a step relative to the current page, not a page number: 2 + 1 lies outside 0
    // to 2, while the -1 below leads to page 1.
    w.Wizard.ShowWizardStep(1); // beyond the last page: nothing
    EXPECT_EQ(w.Wizard.page(), 2);
    w.Wizard.ShowWizardStep(-1);
    EXPECT_EQ(w.Command1.caption(), "Next >");
    // Only real changes of page are reported. The failed check, the finish and the step too far
    // have added nothing.
    EXPECT_EQ(shown, QList<int>({1, 2, 1}));
}

TEST(WizardFrame, AnUnfinishedWizardAsksBeforeClosingWithNoAsTheDefault) {
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> use(dialogs);
    ThreePages w;
    bool unfinished = false;
    w.Wizard.unfinished = [&] { return unfinished; };
    w.Wizard.closingQuestion = "Leave?";
    EXPECT_TRUE(w.Wizard.mayClose());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    unfinished = true;
    EXPECT_FALSE(w.Wizard.mayClose()); // the default answer
    // The queued answer replaces the default for the next question. Two questions are recorded in
    // all, since the call made while nothing was unfinished asked none.
    dialogs.messageAnswers = {platform::vbYes};
    EXPECT_TRUE(w.Wizard.mayClose());
    ASSERT_EQ(dialogs.messages(), QStringList({"Leave?", "Leave?"}));
    // The second button of a Yes/No box is No, so pressing Enter by mistake keeps the wizard open.
    EXPECT_EQ(dialogs.shown[0].style,
              platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2);
}
