// The main window's opener of the filter setup dialog and the filter row that dialog changes.
#include "filters/frmRules.h"
#include "mainwindow/OtherWindows.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QApplication>
#include <QTimer>

using platform::controls::ListItem;

namespace {

// Opens the modal filter setup dialog from the main window and checks what its OK writes back to
// the selected filter row and to the filter's file. The constructor supplies two mailboxes, one
// filter row and that filter's file; the test then works the dialog from inside its own event
// loop.
class FilterSetupOpener : public testing_support::MainWindowFixture {
protected:
    FilterSetupOpener() {
        w.lProfile.setCaption("Default");
        for (const char* name : {"ann@x.org", "bob@x.org"})
            w.Mailboxes.add()->setSubItem(1, name);
        filter = w.lFilters.add();
        filter->setSubItem(1, "News");
        filter->setSubItemTag(1, "True,,,,,1");
        program.write("profiles/Default/NewsFilter.csv", "True,Email Subject contains,x\r\n");
    }
    ListItem* filter = nullptr;
};

} // namespace

TEST_F(FilterSetupOpener, OpensModalOverTheWindowAndOkChangesTheSelectedRow) {
    mainwindow::ShowFilterSetupDialog(w); // no row selected: nothing opens, nothing waits
    w.lFilters.setSelectedItem(filter);
    QString title;
    bool modalOverWindow = false;
    // ShowFilterSetupDialog returns only once the dialog is closed, so the checks are queued first
    // and run while it is open.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<filters::frmRules*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        modalOverWindow = dialog->isModal() && dialog->parentWidget() == &w;
        EXPECT_EQ(dialog->lRules.item(3)->smallIcon(), "check");
        dialog->lAccounts.item(2)->setChecked(true);
        dialog->Too.setText("me@x.org");
        // OK also closes the dialog; without it the call below would not return.
        dialog->Command1_Click();
    });
    mainwindow::ShowFilterSetupDialog(w);
    EXPECT_EQ(title, " Filter Setup: 'News'");
    EXPECT_TRUE(modalOverWindow);
    EXPECT_EQ(filter->subItem(2), "bob@x.org");
    EXPECT_EQ(filter->subItemTag(2), "bob@x.org");
    EXPECT_EQ(filter->subItemTag(1), "True,,me@x.org,,,1,,,,,False");
    // The file began with one line, so ten line ends show that OK wrote it anew.
    EXPECT_EQ(program.read("profiles/Default/NewsFilter.csv").count("\r\n"), 10);
}
