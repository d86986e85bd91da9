// The profile dialog over the real main window: switching, switching back, deletion, the run
// guard and Help.
#include "core/ProfileFiles.h"
#include "core/SingleInstance.h"
#include "mainwindow/MainWindowProfileHost.h"
#include "options/frmProfile.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/LockHolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace platform::controls;
using namespace testing_support;

namespace {

// Puts the window in the state of a running program with one saved profile: Default is loaded and
// claimed, and its single ticked mailbox is on disk. The tests can then compare what a switch
// saves and loads against that known row.
class ProfileDialogWindow : public MainWindowFixture {
protected:
    ProfileDialogWindow() {
        // Initalise loads the profile named by this caption, so the caption has to be set first.
        w.lProfile.setCaption("Default");
        w.Initalise();
        // Holding the Default lock here gives a later switch something to release.
        EXPECT_EQ(w.RunningCopy.claim(program.path(), "Default"),
                  core::SingleInstance::Claim::Claimed);
        ListItem* row = w.Mailboxes.add();
        row->setChecked(true);
        row->setSubItem(1, "box@example.test");
        w.Apply();
    }
    // The profile name is shared by the whole process, so a test that ended on Work would
    // otherwise pass that name on to the next one.
    ~ProfileDialogWindow() override { core::setProfileName("Default"); }

    // A fresh dialog as the Change button opens it.
    std::unique_ptr<options::frmProfile> open(const QString& current) {
        auto dialog = std::make_unique<options::frmProfile>(host, &w);
        dialog->Initalise(current, {});
        return dialog;
    }
    void choose(options::frmProfile& dialog, const QString& name) {
        // Selects by exact text. A name that is not listed changes nothing and reports no failure,
        // so callers check the result of the clicks that follow.
        for (int i = 0; i < dialog.cProfiles.listCount(); ++i) {
            if (dialog.cProfiles.list(i) == name) dialog.cProfiles.setListIndex(i);
        }
    }
    // Creates the profile Work and moves the window to it. The answers are queued before the
    // clicks because the questions are answered from these lists while the handlers run. Command3
    // has to be enabled by then: a fresh dialog starts with it disabled.
    void switchToNewWork() {
        auto dialog = open("Default");
        dialogs.messageAnswers = {platform::vbYes, platform::vbYes};
        dialogs.textAnswers = {"Work"};
        dialog->Command1_Click();
        EXPECT_TRUE(dialog->Command3.enabled());
        dialog->Command3_Click();
    }
    bool exists(const QString& path) { return QFileInfo::exists(program.file(path)); }

    FakeEventPump pump;
    // Declared after pump, so it is built after the pump it refers to and destroyed before it.
    platform::ScopedService<platform::EventPump> pumpInstalled{pump};
    mainwindow::MainWindowProfileHost host{w};
};

} // namespace

TEST_F(ProfileDialogWindow, SwitchToANewProfileAndBackKeepsWhatWasChangedBefore) {
    // Apply is not called after this, so the row can come back unticked only if the switch itself
    // saves the old profile first.
    w.Mailboxes.item(1)->setChecked(false); // changed since the last save
    // Both viewers leave the welcome page, so finding it again later proves that the switch
    // navigated. The toolbar buttons are enabled for the same reason.
    w.Viewer1->navigate(program.file("other.htm"));
    w.Viewer2->navigate(program.file("other.htm"));
    for (int number = 3; number <= 7; ++number)
        w.EnableToolbarButton(number, true);
    bool pickupRefused = false;
    // Runs while the switch lets events through and tries to start a pickup at that moment. The
    // flag starts as false, so the test also fails if the switch pumps no events.
    pump.onPump = [&](int) {
        pickupRefused = !w.engineState.runGuard.tryClaim(engine::RunKind::Pickup, w);
    };
    switchToNewWork();

    EXPECT_EQ(w.lProfile.caption(), "Work");
    EXPECT_EQ(w.Mailboxes.count(), 0);
    EXPECT_TRUE(exists("profiles/Work"));
    EXPECT_TRUE(w.Viewer1->locationUrl().endsWith("welcome.htm"));
    EXPECT_TRUE(w.Viewer2->locationUrl().endsWith("welcome.htm"));
    for (int number = 3; number <= 7; ++number)
        EXPECT_FALSE(w.Toolbar1.button(number)->enabled()) << number;
    EXPECT_TRUE(pickupRefused);
    // The marker and the lock must move together: Runpath names Work, the Work lock is taken, and
    // the Default lock is free for another copy.
    EXPECT_EQ(store.value("Running", "Runpath"), program.path() + "Work");
    EXPECT_TRUE(LockHolder::heldElsewhere(core::RunningLockPath(program.path(), "Work")));
    EXPECT_FALSE(LockHolder::heldElsewhere(core::RunningLockPath(program.path(), "Default")));

    auto back = open("Work");
    choose(*back, "Default");
    dialogs.messageAnswers = {platform::vbYes, platform::vbYes};
    // An existing profile goes through Command5 where a new one goes through Command1; Command3
    // then does the switch in both cases.
    back->Command5_Click();
    back->Command3_Click();
    EXPECT_EQ(w.lProfile.caption(), "Default");
    // Stops here on a wrong count, because the next line reads the first row.
    ASSERT_EQ(w.Mailboxes.count(), 1);
    EXPECT_FALSE(w.Mailboxes.item(1)->checked());
}

TEST_F(ProfileDialogWindow, DeletedProfileIsGoneForGoodAndTheRunningOneStays) {
    // Work must exist without being the running profile, so the test switches to it and back again
    // before deleting it.
    switchToNewWork();
    auto back = open("Work");
    choose(*back, "Default");
    dialogs.messageAnswers = {platform::vbYes, platform::vbYes};
    back->Command5_Click();
    back->Command3_Click();
    ASSERT_EQ(w.lProfile.caption(), "Default");

    auto dialog = open("Default");
    choose(*dialog, "Work");
    dialog->Command6_Click();
    EXPECT_FALSE(exists("profiles/Work"));
    // A newly opened dialog builds its list again, so a count of 1 shows that the deletion went
    // beyond the list of the dialog that made it.
    EXPECT_EQ(open("Default")->cProfiles.listCount(), 1);

    dialogs.messageAnswers = {platform::vbOK};
    choose(*dialog, "Default");
    dialog->Command6_Click();
    EXPECT_TRUE(exists("profiles/Default"));
    EXPECT_EQ(dialogs.shown.last().text,
              "You cannot delete the current profile!\r\n\r\nPlease select another!");
}

TEST_F(ProfileDialogWindow, WhileARunHoldsTheGuardNothingIsSwitchedOrDeleted) {
    // Home is written straight to disk, so there is a second profile to choose without creating
    // one through the dialog.
    program.write("profiles/Home/Home.prf", "");
    // Kept in a variable to the end of the test, so the clicks below all meet a pickup that is
    // still running.
    const engine::RunGuard::Claim run = w.engineState.runGuard.tryClaim(engine::RunKind::Pickup, w);
    ASSERT_TRUE(run);
    auto dialog = open("Default");
    // One answer for each click: Yes to the question of Command5, then OK to the refusal from
    // Command3 and OK to the refusal from Command6.
    dialogs.messageAnswers = {platform::vbYes, platform::vbOK, platform::vbOK};
    choose(*dialog, "Home");
    dialog->Command5_Click();
    dialog->Command3_Click();
    dialog->Command6_Click();
    EXPECT_EQ(dialogs.shown.size(), 3);
    // Entry 0 is the question, entries 1 and 2 are the refusals. Switching and deleting give the
    // same text, which names the kind of run that holds the guard.
    EXPECT_EQ(dialogs.shown.at(1).text, dialogs.shown.at(2).text);
    EXPECT_EQ(dialogs.shown.at(1).text, engine::RunGuard::refusalText(engine::RunKind::Pickup));
    EXPECT_EQ(w.lProfile.caption(), "Default");
    EXPECT_TRUE(exists("profiles/Home/Home.prf"));
}

TEST_F(ProfileDialogWindow, HelpAndF1OpenTheChangeProfilePage) {
    program.write("help/change_profile.htm", "<html></html>");
    auto dialog = open("Default");
    dialog->Command4_Click();
    ASSERT_EQ(help.opened.size(), 1);
    EXPECT_TRUE(help.opened.first().endsWith("help/change_profile.htm"));
    // The key goes to the list and not to the dialog, so F1 has to work while a control inside the
    // dialog has the focus.
    QTest::keyClick(dialog->cProfiles.widget(), Qt::Key_F1);
    ASSERT_EQ(help.opened.size(), 2);
    EXPECT_EQ(help.opened.last(), help.opened.first());
    EXPECT_FALSE(dialog->Command3.enabled());
    EXPECT_EQ(dialog->windowTitle(), "  Vantro: Change Profile");
}

namespace {

// The scheduler's text without the program's name before it.
QString schedulerText(const QString& tip) {
    // With no line break indexOf gives -1, so mid starts at 0 and the whole text is returned.
    return tip.mid(tip.indexOf(u'\n') + 1);
}

class WindowsAsMetStatus : public ProfileDialogWindow {
protected:
    void switchTo(const QString& profile) {
        auto dialog = open(w.lProfile.caption());
        choose(*dialog, profile);
        dialogs.messageAnswers = {platform::vbYes, platform::vbYes};
        dialog->Command5_Click();
        dialog->Command3_Click();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(w.lProfile.caption(), profile);
    }
    // The minutes of "Next pickup in N minutes" on the tray tip; -1 for another text.
    int minutesShown() const {
        // The optional "s" lets "1 minute" match too. For "Next pickup in 115 minutes" the
        // captured group is 115.
        static const QRegularExpression next(QStringLiteral("^Next pickup in (\\d+) minutes?$"));
        const auto match = next.match(schedulerText(tray.tip));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
};

} // namespace

TEST_F(WindowsAsMetStatus, AfterAProfileSwitchTheSchedulerShowsTheNewProfilesInterval) {
    program.write("profiles/Home/Home.prf", "PAct,0,1\r\nPCboRun,0,2 Hours\r\n");
    // The old interval is far below the new one, so a count above 100 after the switch cannot be
    // left over from it.
    w.PCboRun[0].setListIndex(0); // "5 Minutes"
    w.PAct[0].setValue(CheckBox::Checked);
    timers.advance(60000);
    ASSERT_LE(minutesShown(), 6);

    switchTo("Home");
    ASSERT_EQ(w.PCboRun[0].text(), "2 Hours");
    // Shown at once: the new interval less the minutes counted since the last pickup.
    const int shown = minutesShown();
    // 2 hours are 120 minutes. The range allows for a few minutes already counted since the last
    // pickup.
    EXPECT_GE(shown, 115);
    EXPECT_LE(shown, 121);
    EXPECT_EQ(w.SchedulerPanel.text().trimmed(), schedulerText(tray.tip));
    timers.advance(60000);
    // One more minute lowers the count by exactly one, so the countdown goes on from the new
    // interval.
    EXPECT_EQ(minutesShown(), shown - 1);
}

TEST_F(WindowsAsMetStatus, TheMessageDetailsBoxStaysOnTheMessageTabsAfterASwitch) {
    program.write("profiles/Home/Home.prf", "PViewMessage,0,1\r\n");
    // A child widget counts as visible only when its window is shown, so without this the last
    // check could not pass.
    w.show();
    w.TabStrip1.select(5); // Misc
    w.TabStrip1_Click();
    // Home turns PViewMessage on while the Misc tab is in front, where loading the option must not
    // bring up the details box.
    switchTo("Home");
    EXPECT_FALSE(w.PViewDetails[0].widget()->isVisible());
    w.TabStrip1.select(6); // Mail In
    w.TabStrip1_Click();
    EXPECT_TRUE(w.PViewDetails[0].widget()->isVisible());
}
