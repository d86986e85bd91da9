// The start-up of the main window: Form_Load on an empty or a stored layout, with or without
// the tray option.
#include "mainwindow/frmSplash.h"
#include "tests/mainwindow/StartupFixture.h"

#include <QDir>
#include <QScreen>

using testing_support::StartupFixture;

namespace {

// Runs Form_Load on settings and profile files prepared beforehand, then reads the outcome from
// the window's controls and from the fake tray, dialogs, timers and settings store. What a test
// stores must be in place before Form_Load, which reads it. The cases go from a first start with
// nothing stored, through a restored layout, damaged values and a hidden start in the tray, to
// windows too large for the screen and unusable profile names. Sizes are compared in twips, with a
// tolerance of 15 where rounding to whole pixels can shift them.
class Startup : public StartupFixture {};

} // namespace

TEST_F(Startup, FirstStartWithNothingStoredComesUpWithTheDefaults) {
    // Read before the load, so that the check below compares with the designed width and not with
    // one the load has set.
    const int designedTo = w.ListView1.columnWidth(3);
    w.Form_Load();

    EXPECT_EQ(w.lProfile.caption(), "Default");
    EXPECT_EQ(width(), 12000);
    EXPECT_EQ(height(), 7635);
    EXPECT_EQ(w.StartupWidth, 12000);
    EXPECT_EQ(w.StartupHeight, 7635);
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 1);
    EXPECT_TRUE(w.Frame1[0].visible());
    EXPECT_EQ(topOf(w.imgSplitter1), 3000);
    EXPECT_EQ(topOf(w.imgSplitter2), 3000);
    EXPECT_EQ(topOf(w.picSplitter1), 3000);
    EXPECT_FALSE(w.picSplitter1.visible());
    EXPECT_FALSE(w.picSplitter2.visible());
    // Nothing stored: the columns keep their designed widths, but for "Subject", which the
    // pane layout gives what the others leave of the list.
    EXPECT_EQ(w.ListView1.columnWidth(3), designedTo);
    int others = 58;
    // Column 5 is left out because it is the one being checked: it should get the list's width
    // less this sum. If the sum came to 5058 in a list 9000 twips wide, column 5 would be 3942.
    for (int column : {1, 2, 3, 4, 6})
        others += w.ListView2.columnWidth(column);
    EXPECT_NEAR(w.ListView2.columnWidth(5),
                platform::pixelsToTwips(w.ListView2.widget()->width()) - others, 15);

    for (const char* folder : {"profiles", "temp", "profiles/Default"})
        EXPECT_TRUE(QDir(program.file(folder)).exists()) << folder;

    const QString welcome = program.path() + "/welcome.htm";
    EXPECT_EQ(w.Viewer1->locationUrl(), welcome);
    EXPECT_EQ(w.Viewer2->locationUrl(), welcome);
    EXPECT_TRUE(w.Viewer1->silent());
    EXPECT_TRUE(w.Viewer2->silent());
    EXPECT_TRUE(w.HTMLConvert->silent());

    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(tray.visible);
    EXPECT_FALSE(w.bLoading);
    EXPECT_FALSE(w.bBusy);
    EXPECT_EQ(w.nPickupCount, -1);
    EXPECT_TRUE(w.Timer1.enabled());
    EXPECT_TRUE(w.Timer3.enabled());
    EXPECT_TRUE(w.Timer4.enabled());
    EXPECT_NE(mainwindow::frmSplash::current(), nullptr);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Startup, TheStoredProfileAndLayoutComeBack) {
    // This line gives the Work profile its one mailbox. Finding it in the list shows that the
    // profile's own files were read, not just its name put in the caption.
    program.write("profiles/Work/Work.prl", "on,bob@example.com\r\n");
    storeSetting("lProfile", "Work");
    storeSetting("frmPrefsForwardsWidth", "13500");
    storeSetting("frmPrefsForwardsHeight", "8250");
    storeSetting("TabStrip1", "7");
    storeSetting("ListView1ColumnHeaders3", "3000");
    storeSetting("ListView2ColumnHeaders6", "1500");
    // Within the limits of a drop, so it comes back unchanged: at least 1500, and at most the
    // inner height less 1500, here 8250 - 1500 = 6750.
    storeSetting("imgSplitter2Top", "1800");
    w.Form_Load();

    EXPECT_EQ(w.lProfile.caption(), "Work");
    ASSERT_EQ(w.Mailboxes.count(), 1);
    EXPECT_EQ(w.Mailboxes.item(1)->subItem(1), "bob@example.com");
    EXPECT_TRUE(QDir(program.file("profiles/Work")).exists());
    EXPECT_EQ(width(), 13500);
    EXPECT_EQ(height(), 8250);
    EXPECT_EQ(w.StartupWidth, 13500);
    EXPECT_EQ(w.StartupHeight, 8250);
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 7);
    // Tabs count from 1 and frames from 0, so stored tab 7 shows Frame1[6].
    EXPECT_TRUE(w.Frame1[6].visible());
    EXPECT_FALSE(w.Frame1[0].visible());
    EXPECT_EQ(w.ListView1.columnWidth(3), 3000);
    EXPECT_EQ(w.ListView2.columnWidth(6), 1500);
    EXPECT_EQ(topOf(w.imgSplitter2), 1800);
    EXPECT_EQ(topOf(w.picSplitter2), 1800);
}

TEST_F(Startup, AStoredColumnWidthOfNoughtIsNotApplied) {
    w.ListView2.setColumnWidth(7, 0);
    // Not nought beforehand, so applying the stored 0 would show: 900 would turn into 0. Column 7
    // above covers a column that already has no width.
    w.ListView1.setColumnWidth(2, 900);
    storeSetting("ListView1ColumnHeaders2", "0");
    storeSetting("ListView2ColumnHeaders7", "0");
    w.Form_Load();
    EXPECT_EQ(w.ListView1.columnWidth(2), 900);
    EXPECT_EQ(w.ListView2.columnWidth(7), 0);
}

TEST_F(Startup, DamagedStoredValuesLeaveTheirItemAsItWas) {
    // A size other than the default 12000 by 7635, so that keeping the present size can be told
    // from falling back to the default. At 96 dpi this is 9000 by 6750 twips.
    w.resize(600, 450);
    const double designWidth = width();
    const double designHeight = height();
    const int column = w.ListView1.columnWidth(4);
    struct Case {
        const char* key;
        const char* value;
    };
    // The values are damaged in different ways: plain text, nothing at all, a tab number that is
    // not accepted, and a number with a unit. "nan" is the subtle one, since Qt's own number
    // parsing accepts it, so a successful parse is not enough.
    for (const Case& c : {Case{"frmPrefsForwardsWidth", "wide"}, Case{"frmPrefsForwardsHeight", ""},
                          Case{"TabStrip1", "9"}, Case{"ListView1ColumnHeaders4", "12 cm"},
                          Case{"imgSplitter1Top", "top"}, Case{"imgSplitter2Top", "nan"}})
        storeSetting(c.key, c.value);
    // Neither the default of 3000 twips (200 pixels at 96 dpi) nor the lower limit of 1500 (100
    // pixels) would give 77 or 66. Finding them unchanged afterwards shows that a damaged position
    // is neither replaced nor brought within the limits.
    w.imgSplitter1.widget()->move(0, 77);
    w.imgSplitter2.widget()->move(0, 66);
    w.Form_Load();

    EXPECT_EQ(width(), designWidth);
    EXPECT_EQ(height(), designHeight);
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 1);
    EXPECT_EQ(w.ListView1.columnWidth(4), column);
    EXPECT_EQ(w.imgSplitter1.widget()->y(), 77);
    EXPECT_EQ(w.imgSplitter2.widget()->y(), 66);
    // The rest of the start-up still ran.
    EXPECT_TRUE(w.Timer3.enabled());
    EXPECT_NE(mainwindow::frmSplash::current(), nullptr);
}

TEST_F(Startup, WithTheTrayOptionTheWindowStartsHiddenAtItsDesignSize) {
    writeTrayProfile();
    storeSetting("frmPrefsForwardsWidth", "13500");
    storeSetting("frmPrefsForwardsHeight", "8250");
    // Taken before the load: the hidden window must keep this size, while the stored one only
    // waits in StartupWidth and StartupHeight until the window is shown.
    const double designWidth = width();
    const double designHeight = height();
    w.Form_Load();

    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(tray.visible);
    // The profile's scheduler is off: its panel text, which the loading options set, is the tip.
    EXPECT_EQ(tray.tip, " Scheduler Off");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << "no question while starting";
    EXPECT_EQ(width(), designWidth);
    EXPECT_EQ(height(), designHeight);
    EXPECT_EQ(w.DesignWidth, designWidth);
    // "Show Vantro" gives back the size the window had right after start.
    EXPECT_EQ(w.StartupWidth, 13500);
    w.mnuIconHide_Click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(tray.visible);
    EXPECT_EQ(width(), 13500);
    EXPECT_EQ(height(), 8250);
}

TEST_F(Startup, StartsLoadingAndTheListsSeeIt) {
    // The profile load's handlers run while bLoading is set: the tray option asks nothing.
    writeTrayProfile();
    // Starts false, so the test also fails if the handler never runs during the load.
    bool loadingDuringLoad = false;
    // Loading the profile ticks the box, which emits clicked. The flag has to be recorded at that
    // moment, because it is cleared again by the time Form_Load returns.
    QObject::connect(&w.PShowInTray[0], &platform::controls::CheckBox::clicked,
                     [this, &loadingDuringLoad] { loadingDuringLoad = w.bLoading; });
    w.Form_Load();
    EXPECT_TRUE(loadingDuringLoad);
    EXPECT_FALSE(w.bLoading);
}

TEST_F(Startup, TheSingleInstanceCheckComesASecondAfterStart) {
    w.Form_Load();
    // Form_Load only arms Timer3. The marker is written when the check itself runs, 1000 ms later.
    EXPECT_EQ(store.value("Running", "Runpath"), "");
    timers.advance(1000);
    EXPECT_EQ(store.value("Running", "Runpath"), program.path() + "Default");
    EXPECT_FALSE(w.Timer3.enabled());
}

TEST_F(Startup, AProgramFolderThatHoldsFilesNamedLikeItsFoldersStillLoads) {
    // A plain file takes the name of the temp folder, so that folder cannot be made. The load must
    // neither replace the file nor stop there: the profile folder is still made and the window
    // still shown.
    program.write("temp", "not a folder");
    w.Form_Load();
    EXPECT_EQ(program.read("temp"), "not a folder");
    EXPECT_TRUE(QDir(program.file("profiles/Default")).exists());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Startup, TheAccountColumnFillsTheList) {
    w.Form_Load();
    // Column 2 gets what column 1 leaves, less 26 twips: a list of 6000 with a first column of
    // 1000 gives 4974.
    EXPECT_NEAR(w.Mailboxes.columnWidth(2),
                platform::pixelsToTwips(w.Mailboxes.widget()->width()) -
                    w.Mailboxes.columnWidth(1) - 26,
                15);
}

TEST_F(Startup, AWindowStoredLargerThanTheScreenShowsItsTopLeftCornerOnIt) {
    // As stored on a larger desktop than this one: centred, its title bar would be above the
    // screen, where it cannot be taken to move or resize the window.
    const QRect screen = w.screen()->availableGeometry();
    // Larger than the screen both ways, so plain centring would give negative offsets. On an area
    // of 1000 by 800 at the origin, a window of 3000 by 1600 would start at -1000, -400.
    storeSetting("frmPrefsForwardsWidth",
                 QString::number(platform::pixelsToTwips(screen.width() * 3)));
    storeSetting("frmPrefsForwardsHeight",
                 QString::number(platform::pixelsToTwips(screen.height() * 2)));
    w.Form_Load();
    EXPECT_EQ(w.frameGeometry().topLeft(), screen.topLeft());

    // One that fits is still centred.
    auto fitting = makeWindow();
    storeSetting("frmPrefsForwardsWidth",
                 QString::number(platform::pixelsToTwips(screen.width() / 2)));
    storeSetting("frmPrefsForwardsHeight",
                 QString::number(platform::pixelsToTwips(screen.height() / 2)));
    fitting->Form_Load();
    EXPECT_EQ(fitting->frameGeometry().center(), screen.center());
}

TEST_F(Startup, AStoredProfileNameThatCannotNameAFolderStartsTheDefaultProfile) {
    // Under such a name nothing the user sets up could be stored: it would all be gone at the
    // next start.
    program.write("profiles/Default/Default.prl", "on,bob@example.com\r\n");
    // None of these names a folder directly inside profiles: the empty name gives profiles itself,
    // ".." its parent, "a/b" a nested path, and "../Default" a folder beside profiles.
    for (const char* name : {"", "..", "a/b", "../Default"}) {
        storeSetting("lProfile", name);
        // A new window for each name, so that the caption and the mailbox count come from this
        // load alone. The count of 1 is the line in Default.prl, which shows that the default
        // profile was loaded and not only named.
        auto started = makeWindow();
        started->Form_Load();
        EXPECT_EQ(started->lProfile.caption(), "Default") << name;
        EXPECT_EQ(started->Mailboxes.count(), 1) << name;
    }
}
