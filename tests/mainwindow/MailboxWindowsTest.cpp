// The main window's openers of the mailbox dialogs and what those dialogs ask of it.
#include "mailboxes/ScheduleGridCells.h"
#include "mailboxes/frmAccountWizard.h"
#include "mailboxes/frmComms.h"
#include "mailboxes/frmForwardsAdvanced.h"
#include "mainwindow/OtherWindows.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/TableDrag.h"

#include <QCoreApplication>

using mailboxes::frmComms;
using platform::controls::ListItem;

namespace {

// Opens the server setup, the advanced setup and the account wizard through the main window's own
// commands and checks what they do to that window. The openers work on the selected row of the
// mailbox list, so tests select a row first and then look the dialog up among the window's
// children. The fixture puts two unticked rows straight into the list without writing a list file.
// Saving or finishing a dialog is followed back to the window: its list, its buttons, its timer
// and the files of the profile.
class ServerSettingsDialogOpener : public testing_support::MainWindowFixture {
protected:
    ServerSettingsDialogOpener() {
        w.lProfile.setCaption("Default");
        for (const char* name : {"ann@x.org", "bob@x.org"})
            rows.append(addRow(name));
    }
    ListItem* addRow(const QString& name) {
        ListItem* row = w.Mailboxes.add();
        row->setSubItem(1, name);
        return row;
    }
    // A closed window can remain a child of the main window until its deferred deletion runs, so
    // only the visible ones count as open.
    QList<frmComms*> openWindows() const {
        QList<frmComms*> open;
        for (frmComms* window : w.findChildren<frmComms*>())
            if (window->isVisible()) open.append(window);
        return open;
    }

    QList<ListItem*> rows;
};

} // namespace

TEST_F(ServerSettingsDialogOpener, TheServerButtonOpensOneWindowForTheSelectedRow) {
    w.Command7_Click(); // no row selected
    EXPECT_TRUE(openWindows().isEmpty());

    w.Mailboxes.setSelectedItem(rows[0]);
    w.Command7_Click();
    ASSERT_EQ(openWindows().size(), 1);
    EXPECT_EQ(openWindows()[0]->windowTitle(), " Server Setup for ann@x.org");
    EXPECT_FALSE(openWindows()[0]->isModal());

    // Choosing another mailbox while a window is open must not add a second one; the single
    // visible window now belongs to bob.
    w.Mailboxes.setSelectedItem(rows[1]);
    w.Command7_Click();
    ASSERT_EQ(openWindows().size(), 1);
    EXPECT_EQ(openWindows()[0]->windowTitle(), " Server Setup for bob@x.org");

    // Its save checks the main window's list, its close starts the guide's timer.
    w.engineState.bWelcome = true;
    // Saves and closes in one step. The settings land in the folder named after the mailbox, and
    // no message is shown.
    openWindows()[0]->Command3_Click();
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_FALSE(program.read("profiles/Default/bob@x.org/comms.mhd").isEmpty());
    EXPECT_TRUE(w.Timer4.enabled());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ServerSettingsDialogOpener, TheAdvancedSetupsServerLinkOpensItsOwnMailbox) {
    w.Mailboxes.setSelectedItem(rows[0]);
    mainwindow::ShowForwardsAdvancedWindow();
    auto* advanced = w.findChild<mailboxes::frmForwardsAdvanced*>();
    ASSERT_NE(advanced, nullptr);
    EXPECT_TRUE(advanced->isVisible());
    EXPECT_FALSE(advanced->isModal());
    EXPECT_EQ(advanced->windowTitle(), "  Advanced Setup: Mailbox ann@x.org");

    // The selection moves to bob while the advanced setup still shows ann. The link has to follow
    // the dialog's own mailbox, not the row selected at the moment.
    w.Mailboxes.setSelectedItem(rows[1]);
    advanced->Label6_Click();
    ASSERT_EQ(openWindows().size(), 1);
    EXPECT_EQ(openWindows()[0]->windowTitle(), " Server Setup for ann@x.org");
}

namespace {

class AdvancedMailboxOpenedAgain : public ServerSettingsDialogOpener {
protected:
    // Finds the dialog by type, so an earlier one must really be deleted before the next call, or
    // the search could return the old one.
    mailboxes::frmForwardsAdvanced& open() {
        mainwindow::ShowForwardsAdvancedWindow();
        auto* advanced = w.findChild<mailboxes::frmForwardsAdvanced*>();
        EXPECT_NE(advanced, nullptr);
        return *advanced;
    }
};

} // namespace

// Each opening starts as a first one: what the grid shows is the state of each hour, not the
// highlight of the hours last set.
TEST_F(AdvancedMailboxOpenedAgain, ShowsNoHoursSelectedAndTheHoursSetOffAsOff) {
    w.Mailboxes.setSelectedItem(rows[0]);
    mailboxes::frmForwardsAdvanced& first = open();
    first.PScheduleOn[1].setValue(true);
    auto* table = static_cast<QTableWidget*>(first.Grid.widget());
    // Day 2, from column 1 to column 9. Column 1 is hour 0, so the drag covers hours 0 to 8.
    testing_support::dragOverCells(*table, {{2, 1}, {2, 4}, {2, 9}}); // Monday 00 to 08
    first.Command6_Click();
    first.Command3_Click();
    // Runs the pending deletion at once, as no event loop is running here. The check below then
    // shows that the next opening builds a new dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.findChild<mailboxes::frmForwardsAdvanced*>(), nullptr);

    mailboxes::frmForwardsAdvanced& again = open();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(static_cast<QTableWidget*>(again.Grid.widget())->selectedRanges().isEmpty());
    EXPECT_EQ(again.Grid.Row(), 0);
    EXPECT_EQ(again.Grid.Col(), 0);
    // Column is hour plus one: hours 0 to 8 in columns 1 to 9 were set off, hours 9 to 23 in
    // columns 10 to 24 are still on.
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(mailboxes::IsScheduleCellOn(again.Grid, 2, hour + 1), hour > 8) << hour;
    // The last hour was not in the drag, so column 24 has to be on for all seven days.
    for (int day = 1; day <= 7; ++day)
        EXPECT_TRUE(mailboxes::IsScheduleCellOn(again.Grid, day, 24)) << day;
    again.Command2_Click();
}

TEST_F(ServerSettingsDialogOpener, AccountWizardFinishListsTheMailboxInTheMainWindow) {
    mainwindow::ShowAccountWizard();
    // The second call must not make another wizard; the search below finds a single one.
    mainwindow::ShowAccountWizard(); // one at a time
    const QList<mailboxes::frmAccountWizard*> wizards =
        w.findChildren<mailboxes::frmAccountWizard*>();
    ASSERT_EQ(wizards.size(), 1);
    mailboxes::frmAccountWizard& wizard = *wizards[0];
    EXPECT_TRUE(wizard.isVisible());
    wizard.txtEmail.setText("new@x.org");
    wizard.Command1_Click();
    wizard.txtPop3.setText("pop");
    wizard.txtSMTP.setText("smtp");
    wizard.Command1_Click();
    wizard.txtLogin.setText("new");
    wizard.txtPassword.setText("pw");
    // No further input is needed: these four clicks pass the remaining steps, and the last one
    // finishes and hides the wizard.
    for (int i = 0; i < 4; ++i)
        wizard.Command1_Click();
    EXPECT_FALSE(wizard.isVisible());

    // The two fixture rows are unticked, so their lines start with an empty field. The new mailbox
    // is added at the end and is ticked.
    EXPECT_EQ(program.read("profiles/Default/Default.prl"),
              ",ann@x.org\r\n,bob@x.org\r\non,new@x.org\r\n");
    ASSERT_EQ(w.Mailboxes.count(), 3);
    EXPECT_EQ(w.Mailboxes.item(3)->subItem(1), "new@x.org");
    EXPECT_TRUE(w.Mailboxes.item(3)->checked());
    EXPECT_TRUE(w.Command7.enabled());
    EXPECT_TRUE(w.Advanced.enabled());
    EXPECT_TRUE(w.Timer4.enabled());
    // Finishing also turns the window to its first tab.
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 1);
}
