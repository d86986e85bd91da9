// The main window as the engine sees it (engine::EngineHost): progress window, status line,
// Stop button, options read live, the mailbox list, the profile folder and the guide's timer.
#include "core/ProfileFiles.h"
#include "store/MessageRecord.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QProgressBar>

using testing_support::MainWindowFixture;

namespace {

// Calls the main window through its engine::EngineHost interface and checks what changes in the
// window's own controls and in the profile's files. host() returns the fixture's w as that
// interface, so a test goes in by host() and reads the result back from w. Timers and the program
// folder come from the base fixture.
class MainWindowEngineHost : public MainWindowFixture {
protected:
    engine::EngineHost& host() { return w; }
};

} // namespace

TEST_F(MainWindowEngineHost, TheProgressWindowOpensShowsTheStatusAndClosesLater) {
    EXPECT_FALSE(host().progressWindowVisible());
    host().UpdateStatus("Connecting to pop.example.com");
    EXPECT_FALSE(host().progressWindowVisible()) << "a status text never opens it";

    host().showProgressWindow();
    ASSERT_TRUE(host().progressWindowVisible());
    host().UpdateStatus("Checking message 2 of 4");
    EXPECT_EQ(w.hotWindow->lblStatus.caption(), "Checking message 2 of 4");
    EXPECT_EQ(w.StatusPanel.text(), "Checking message 2 of 4");
    EXPECT_EQ(host().progressBarMax(), 1000);
    host().setProgressBarValue(500);
    EXPECT_EQ(w.hotWindow->pBar->value(), 500);

    // Its Abort is the main window's stop request.
    w.hotWindow->Command1_Click();
    // One click sets both flags, the window's own StopMail and the one in engineState.
    EXPECT_TRUE(w.StopMail);
    EXPECT_TRUE(w.engineState.StopMail);

    host().closeProgressWindowLater();
    timers.advance(2000);
    EXPECT_FALSE(host().progressWindowVisible());
}

TEST_F(MainWindowEngineHost, OptionsMailboxesStopButtonProfileAndGuideTimer) {
    EXPECT_EQ(host().optionValue("PShowProgress", 0), "1");
    // The second argument picks one control of an array. A ticked check box reads "1", while the
    // choices of PMime read "True" or "False"; an unknown name gives an empty text.
    EXPECT_EQ(host().optionValue("PMime", 2), "True");
    EXPECT_EQ(host().optionValue("PMime", 0), "False");
    EXPECT_EQ(host().optionValue("PNothing", 0), "");
    // Nothing is saved between the change and the query, so the value must come from the control
    // itself.
    w.PShowProgress[0].setValue(platform::controls::CheckBox::Unchecked);
    EXPECT_FALSE(engine::isTicked(host(), "PShowProgress"));

    w.Mailboxes.add()->setSubItem(1, "bob@example.com (2)");
    EXPECT_TRUE(host().isMailboxListed("bob@example.com (2)"));
    // The whole text of the column must match, so the address without its " (2)" is not found.
    EXPECT_FALSE(host().isMailboxListed("bob@example.com"));

    host().setStopEnabled(true);
    EXPECT_TRUE(w.Toolbar1.button(2)->enabled());
    host().setStopEnabled(false);
    EXPECT_FALSE(w.Toolbar1.button(2)->enabled());

    w.lProfile.setCaption("Work");
    EXPECT_EQ(host().profileFolder(), program.path() + "/profiles/Work/");

    host().startWelcomeTimer();
    EXPECT_TRUE(w.Timer4.enabled());
}

TEST_F(MainWindowEngineHost, ARecordTheEngineStoredBecomesARowOfItsList) {
    const auto record = store::MessageRecord::parse(
        "in9,4,anna@example.test,z@z.test,,,,html,New,Fri,,8467,anna@example.test");
    ASSERT_TRUE(record);
    host().AddToList(*record, "Mail In");
    ASSERT_EQ(w.ListView2.count(), 1);
    EXPECT_EQ(w.ListView2.item(1)->tag(), "in9");
    EXPECT_EQ(w.ListView1.count(), 0);
}

TEST_F(MainWindowEngineHost, APurgeAfterARunIsTheWindowsPurgeOfThatList) {
    w.lProfile.setCaption("Default");
    core::setProfileName("Default");
    // The two rows differ only in their first two fields: the one with 3 is purged, the one with 9
    // stays byte for byte.
    program.write("profiles/Default/Default.mhe",
                  "gone,3,to@x.test,z@z.test,,,,html,S,D,,8467,anna@example.test\r\n"
                  "kept,9,to@x.test,z@z.test,,,,html,S,D,,8467,anna@example.test\r\n");
    program.write("profiles/Default/anna@example.test/gone.htm", "page");
    host().purgeList("Mail Out");
    EXPECT_EQ(program.read("profiles/Default/Default.mhe"),
              "kept,9,to@x.test,z@z.test,,,,html,S,D,,8467,anna@example.test\r\n");
    // The purged row's page goes too, from the folder named by the row's last field.
    EXPECT_FALSE(QFile::exists(program.file("profiles/Default/anna@example.test/gone.htm")));
}
