// The main window's "File Types" button: one screening dialog, modeless, with the window's
// mailboxes listed once however often it is clicked.
#include "options/frmAttachments.h"
#include "tests/mainwindow/MainWindowFixture.h"

namespace {

class ScreeningDialogOpener : public testing_support::MainWindowFixture {};

} // namespace

TEST_F(ScreeningDialogOpener, ASecondClickBringsTheOneDialogForwardWithEachRowOnce) {
    w.lProfile.setCaption("Default");
    for (const char* name : {"ann@x.org", "bob@x.org"})
        w.Mailboxes.add()->setSubItem(1, name);
    program.write("profiles/Default/aiDefault.prf", "*.exe\r\n");
    w.Quarantine_Click();
    w.Quarantine_Click();
    const QList<options::frmAttachments*> open = w.findChildren<options::frmAttachments*>();
    ASSERT_EQ(open.size(), 1);
    options::frmAttachments& dialog = *open[0];
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), "  Attachments: File Types");
    ASSERT_EQ(dialog.lAccounts.count(), 2);
    EXPECT_EQ(dialog.lAccounts.item(2)->subItem(1), "bob@x.org");
    EXPECT_EQ(dialog.List1.entries(), QStringList{"*.exe"});
    dialog.Command2.click();
    EXPECT_FALSE(dialog.isVisible());
}
