// The main window's Add filter button: one filter wizard at a time, whose Finish lists the new
// filter in the window, saves the profile and opens the filter's advanced options.
#include "filters/frmFilterWizard.h"
#include "filters/frmFilters.h"
#include "mainwindow/OtherWindows.h"
#include "tests/mainwindow/MainWindowFixture.h"

using filters::frmFilterWizard;
using platform::controls::CheckBox;

namespace {

// Takes the Add filter button through a whole run of the wizard and checks the new row, the saved
// files and the advanced options window that follows. The constructor leaves one mailbox selected
// and one filter listed, so the new filter becomes row 2. The wizard is not modal, so the test can
// press the window's button again while it is open.
class FilterWizardOpener : public testing_support::MainWindowFixture {
protected:
    FilterWizardOpener() {
        w.lProfile.setCaption("Default");
        program.write("profiles/Default/Default.prl", "on,ann@x.org\r\n");
        w.Mailboxes.add()->setSubItem(1, "ann@x.org");
        w.Mailboxes.setSelectedItem(w.Mailboxes.item(1)); // the advanced options' default From
        w.lFilters.add()->setSubItem(1, "News");
    }
    // Finds the wizard among the window's children, hidden ones included, and expects exactly one.
    frmFilterWizard& theWizard() {
        const QList<frmFilterWizard*> open = w.findChildren<frmFilterWizard*>();
        EXPECT_EQ(open.size(), 1);
        return *open.at(0);
    }
};

} // namespace

TEST_F(FilterWizardOpener, OneWizardWhoseFinishListsTheFilterAndOpensItsAdvancedOptions) {
    w.Command15_Click();
    theWizard().txtName.setText("Sales");
    w.Command15_Click(); // brought forward with what was typed
    frmFilterWizard& wizard = theWizard();
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_FALSE(wizard.isModal());
    EXPECT_EQ(wizard.txtName.text(), "Sales");
    wizard.txtEmail.setText("fw@q.org");
    wizard.Command1_Click();
    wizard.cNoFilters.setValue(CheckBox::Checked);
    wizard.Command1_Click();
    wizard.Command1_Click();
    // Three presses of Command1 lead to page 5 when cNoFilters is ticked on the way; the fourth
    // finishes.
    ASSERT_EQ(wizard.Wizard.page(), 5);
    wizard.cGoToSetup.setValue(CheckBox::Checked);
    wizard.Command1_Click();
    EXPECT_FALSE(wizard.isVisible());

    ASSERT_EQ(w.lFilters.count(), 2);
    const platform::controls::ListItem* row = w.lFilters.item(2);
    EXPECT_EQ(w.lFilters.selectedItem(), row);
    EXPECT_TRUE(row->checked());
    EXPECT_EQ(row->subItem(1), "Sales");
    // The tag has eleven fields, with the forwarding address in the third.
    EXPECT_EQ(row->subItemTag(1), ",,fw@q.org,,,,,,,,False");
    EXPECT_EQ(row->subItem(2), "ann@x.org");
    // With cNoFilters ticked, the filter's only rule is the one for all messages.
    EXPECT_EQ(program.read("profiles/Default/SalesFilter.csv"), "True,For all messages,on\r\n");
    EXPECT_TRUE(program.read("profiles/Default/DefaultFilters.csv").contains("on,Sales,ann@x.org"));
    EXPECT_TRUE(w.mnuFiltersLoadSave.enabled());
    EXPECT_TRUE(w.Command13.enabled());
    EXPECT_TRUE(w.Command14.enabled());
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 4);
    EXPECT_TRUE(w.Timer4.enabled());

    const QList<filters::frmFilters*> advanced = w.findChildren<filters::frmFilters*>();
    ASSERT_EQ(advanced.size(), 1);
    EXPECT_TRUE(advanced[0]->isVisible());
    EXPECT_FALSE(advanced[0]->isModal());
    advanced[0]->Command3_Click();
    EXPECT_EQ(row->subItemTag(1), "False,False,fw@q.org,,,0,False,0,,ann@x.org,False");

    w.Command15_Click(); // a closed wizard is not reused
    EXPECT_EQ(theWizard().txtName.text(), "Untitled Filter");
}
