// The start-up splash: shown without waiting, closed by its own timer four seconds later and
// by nothing the user does.
#include "mainwindow/OtherWindows.h"
#include "mainwindow/frmSplash.h"
#include "platform/ProgramVersion.h"
#include "tests/support/FakeTimers.h"

#include <QTest>
#include <gtest/gtest.h>

using mainwindow::frmSplash;

namespace {

// Drives the splash with a fake timer service that the tests advance by hand, so its four seconds
// pass without waiting. The splash is read back through frmSplash::current(), which is null once
// it has closed. That pointer outlives a single test, so the fixture closes whatever splash a test
// leaves open. The version text and its parsing are checked as well, the parsing without the
// fixture.
class Splash : public testing::Test {
protected:
    // This body runs before the members are destroyed, so the splash closes while the fake timer
    // service is still there.
    ~Splash() override { mainwindow::CloseSplash(); }

    // Must stay declared before timersInstalled, which refers to it: members are destroyed in
    // reverse order, so the registration ends before the fake does.
    testing_support::FakeTimers timers;
    platform::ScopedService<platform::TimerService> timersInstalled{timers};
};

} // namespace

TEST_F(Splash, ClosesItselfFourSecondsAfterItWasShown) {
    frmSplash::ShowSplash();
    frmSplash* splash = frmSplash::current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->isModal());
    // One millisecond short of the limit; the advance by 1 below reaches 4000.
    timers.advance(3999);
    EXPECT_EQ(frmSplash::current(), splash);
    timers.advance(1);
    EXPECT_EQ(frmSplash::current(), nullptr);
}

TEST_F(Splash, ClicksAndKeysLeaveItOpen) {
    frmSplash::ShowSplash();
    frmSplash* splash = frmSplash::current();
    ASSERT_NE(splash, nullptr);
    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::mouseClick(splash->lblVersion.widget(), Qt::LeftButton);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_F4})
        QTest::keyClick(splash, key);
    EXPECT_EQ(frmSplash::current(), splash);
}

TEST_F(Splash, TheSingleInstanceCheckCanCloseItEarly) {
    frmSplash::ShowSplash();
    mainwindow::CloseSplash();
    EXPECT_EQ(frmSplash::current(), nullptr);
    mainwindow::CloseSplash(); // closed already: nothing
}

TEST_F(Splash, ShowsMajorMinorAndRevisionOfTheProgramsVersion) {
    EXPECT_EQ(frmSplash::VersionText({1, 0, 0, 10}), "Version 1.0.10");
    // The third number is left out and the fourth takes its place: 2, 13, 7, 0 reads 2.13.0.
    EXPECT_EQ(frmSplash::VersionText({2, 13, 7, 0}), "Version 2.13.0");
    frmSplash::ShowSplash();
    ASSERT_NE(frmSplash::current(), nullptr);
    EXPECT_EQ(frmSplash::current()->lblVersion.caption(),
              frmSplash::VersionText(platform::programVersion()));
}

TEST(SplashVersion, TheBuildsVersionTextReadsAsFourNumbers) {
    using platform::parseProgramVersion;
    using platform::ProgramVersion;
    EXPECT_EQ(parseProgramVersion("1.0.0.10"), (ProgramVersion{1, 0, 0, 10}));
    EXPECT_EQ(parseProgramVersion("0.1"), (ProgramVersion{0, 1, 0, 0}));
    EXPECT_EQ(parseProgramVersion(""), (ProgramVersion{0, 0, 0, 0}));
    // A part that is no number counts as 0 and keeps its place, so the 2 stays third.
    EXPECT_EQ(parseProgramVersion("3.x.2"), (ProgramVersion{3, 0, 2, 0}));
}
