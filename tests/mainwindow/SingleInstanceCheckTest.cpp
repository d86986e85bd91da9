#include "mainwindow/frmSplash.h"
#include "platform/Dialogs.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QDir>
#include <QFile>

using testing_support::FakeSettingsStore;
using testing_support::MainWindowFixture;

namespace {

class SingleInstanceCheck : public MainWindowFixture {
protected:
    void SetUp() override {
        QDir().mkpath(program.file("profiles/Default"));
        program.write("profiles/Default/Default.prf", "PAct,0,1\r\n");
        program.write("temp0.htm", "<p>being written</p>");
        program.write("temp1.htm", "<p>being written</p>");
    }

    // Start-up arms the check; it runs a second later.
    static void start(mainwindow::frmPrefsForwards& copy) { copy.Timer3.setEnabled(true); }

    QString marker() { return store.value("Running", "Runpath"); }

    // The first copy has made its check and runs; a second copy under its profile is started.
    std::unique_ptr<mainwindow::frmPrefsForwards> startSecondCopy() {
        start(w);
        timers.advance(1000);
        firstCopysSettings = store.values;
        auto second = makeWindow();
        start(*second);
        return second;
    }

    // Nothing of the first copy's is touched: settings, marker, working copies, profile.
    void expectFirstCopyUntouched() {
        EXPECT_EQ(end.calls, 1);
        EXPECT_EQ(store.values, firstCopysSettings);
        EXPECT_EQ(marker(), program.path() + "Default");
        EXPECT_EQ(program.read("temp0.htm"), "<p>being written</p>");
        EXPECT_EQ(program.read("temp1.htm"), "<p>being written</p>");
        EXPECT_EQ(program.read("profiles/Default/Default.prf"), "PAct,0,1\r\n");
        EXPECT_TRUE(w.RunningCopy.locked());
    }

    decltype(FakeSettingsStore::values) firstCopysSettings;
};

} // namespace

TEST_F(SingleInstanceCheck, RunsOnceASecondAfterItIsArmed) {
    start(w);
    timers.advance(999);
    EXPECT_EQ(marker(), "");
    timers.advance(1);
    EXPECT_EQ(marker(), program.path() + "Default");
    EXPECT_FALSE(w.Timer3.enabled());
    EXPECT_TRUE(w.RunningCopy.locked());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(end.calls, 0);
}

TEST_F(SingleInstanceCheck, ASecondCopyIsToldAndEndsLeavingTheFirstCopyAlone) {
    auto second = startSecondCopy();
    timers.advance(1000);

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              "Vantro is already running! (under profile 'Default')\r\n\r\nTo run several "
              "copies simultaneously, please use the 'Misc > Change Profile' option on the "
              "running copy.");
    EXPECT_EQ(dialogs.shown[0].title, "Vantro");
    EXPECT_EQ(dialogs.shown[0].style,
              platform::vbCritical | platform::vbOKOnly | platform::vbSystemModal);
    expectFirstCopyUntouched();
    EXPECT_FALSE(second->RunningCopy.locked());
}

TEST_F(SingleInstanceCheck, TheMessageIsShownOnceHoweverLongTheUserTakesToReadIt) {
    // The box is modal: time goes on while it is open, as the event loop runs inside it.
    struct SlowReader : testing_support::FakeDialogs {
        explicit SlowReader(testing_support::FakeTimers& timers) : timers(timers) {}
        int messageBox(const QString& text, int style, const QString& title) override {
            const int answer = FakeDialogs::messageBox(text, style, title);
            if (!reading) {
                reading = true;
                timers.advance(5000);
                reading = false;
            }
            return answer;
        }
        testing_support::FakeTimers& timers;
        bool reading = false;
    } reader(timers);
    platform::ScopedService<platform::Dialogs> slowReader{reader};

    auto second = startSecondCopy();
    timers.advance(1000);
    EXPECT_EQ(reader.shown.size(), 1);
    EXPECT_EQ(end.calls, 1);
}

TEST_F(SingleInstanceCheck, AStaleMarkerLetsTheProgramStart) {
    store.setValue("Running", "Runpath", program.path() + "Default");
    start(w);
    timers.advance(1000);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(end.calls, 0);
    EXPECT_TRUE(w.RunningCopy.locked());
    EXPECT_EQ(marker(), program.path() + "Default");
    EXPECT_FALSE(w.Timer3.enabled());
}

TEST_F(SingleInstanceCheck, ACopyUnderAnotherProfileStarts) {
    QDir().mkpath(program.file("profiles/Work"));
    start(w);
    timers.advance(1000);
    auto second = makeWindow();
    second->lProfile.setCaption("Work");
    start(*second);
    timers.advance(1000);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(end.calls, 0);
    EXPECT_EQ(marker(), program.path() + "Work");
}

TEST_F(SingleInstanceCheck, ACopyClosedBeforeItsCheckLeavesARunningCopysFilesAlone) {
    // The duplicate is closed within its first second, before its own check has run.
    auto second = startSecondCopy();
    second->Form_Unload();
    expectFirstCopyUntouched();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(SingleInstanceCheck, AloneACopyClosedBeforeItsCheckShutsDownInFull) {
    start(w);
    w.Form_Unload();
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(QFile::exists(program.file("temp0.htm")));
    EXPECT_EQ(store.value("Settings", "lProfile"), "Default");
    EXPECT_NE(program.read("profiles/Default/Default.prf"), "PAct,0,1\r\n");
}

TEST_F(SingleInstanceCheck, ACopyStartedWhileAnotherRunsSaysSoBeforeItShowsOrStartsAnything) {
    start(w);
    timers.advance(1000);
    firstCopysSettings = store.values;
    auto second = makeWindow();
    second->Form_Load();

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Vantro is already running!"));
    expectFirstCopyUntouched();
    // The message is its only window: no main window, no splash, and nothing left to start a
    // guide or a pickup under it.
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(mainwindow::frmSplash::current(), nullptr);
    for (const auto* timer : {&second->Timer1, &second->Timer3, &second->Timer4})
        EXPECT_FALSE(timer->enabled()) << timer->name().toStdString();
}

TEST_F(SingleInstanceCheck, ACopyRefusedAtItsClaimStopsWhatItsStartUpBegan) {
    // Two copies started together: both came up; the first claims the profile first.
    start(w);
    auto second = makeWindow();
    second->show();
    start(*second);
    second->Timer4.setEnabled(true); // the first-run guide, due a second after the check
    timers.advance(1000);

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(second->isVisible());
    timers.advance(5000);
    EXPECT_TRUE(second->welcomeWindow.isNull()) << "the guide came up over the message";
    EXPECT_TRUE(w.RunningCopy.locked());
}
