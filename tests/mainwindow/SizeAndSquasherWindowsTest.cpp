// The main window's "Max Size" and "Configure" buttons: one dialog each, modeless, refilled from
// the files at every click and brought forward, so a second click lists each entry once.
#include "options/frmAddEmail.h"
#include "options/frmAttachmentsSize.h"
#include "options/frmSquasher.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QApplication>
#include <QTimer>

namespace {

// Calls the handlers of the two main-window buttons twice and checks that the second call reuses
// the one dialog, found as a child of the main window, and reads its profile file again. SetUp
// names the profile and adds two mailboxes. Each test writes that profile's file before the first
// call, because the handlers load from it. One fixture serves both dialogs through an alias.
class SizeLimitDialogOpener : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        w.lProfile.setCaption("Default");
        for (const char* name : {"ann@x.org", "ann@x.org (2)"})
            w.Mailboxes.add()->setSubItem(1, name);
    }
};
using SquasherDialogOpener = SizeLimitDialogOpener;

} // namespace

TEST_F(SizeLimitDialogOpener, ASecondClickReloadsTheOneDialogAndItsPickerListsTheMailboxes) {
    program.write("profiles/Default/asDefault.prf", "bob@x.org\r\n");
    w.Options_Click();
    const QList<options::frmAttachmentsSize*> open = w.findChildren<options::frmAttachmentsSize*>();
    ASSERT_EQ(open.size(), 1);
    options::frmAttachmentsSize& dialog = *open[0];
    // An unsaved choice gives the reload something to undo: after the second click Psize[0] must
    // be the one set again.
    dialog.Psize[1].setValue(true); // unsaved
    w.Options_Click();
    ASSERT_EQ(w.findChildren<options::frmAttachmentsSize*>().size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.List3.entries(), QStringList{"bob@x.org"});
    EXPECT_EQ(dialog.PCboMax.listCount(), 37);
    EXPECT_TRUE(dialog.Psize[0].value());

    // The picker offers the main window's mailboxes, each address once.
    QStringList offered;
    dialog.Psize[1].setValue(true);
    // Command9 opens the picker modally and returns only when it closes, so this look at it is
    // queued first and runs inside the picker's own event loop. The click on Command2 closes the
    // picker and lets the test go on.
    QTimer::singleShot(0, [&offered] {
        auto* picker = qobject_cast<options::frmAddEmail*>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker);
        offered = picker->List1.entries();
        picker->Command2.click();
    });
    dialog.Command9.click();
    EXPECT_EQ(offered, QStringList{"ann@x.org"});
    dialog.Command2.click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SquasherDialogOpener, ASecondClickReloadsTheOneDialog) {
    program.write("profiles/Default/sqDefault.prf", "sms@phone.test\r\n");
    w.Command3_Click();
    w.Command3_Click();
    const QList<options::frmSquasher*> open = w.findChildren<options::frmSquasher*>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open[0]->isVisible());
    EXPECT_FALSE(open[0]->isModal());
    EXPECT_EQ(open[0]->windowTitle(), "Text squasher");
    EXPECT_EQ(open[0]->List1.entries(), QStringList{"sms@phone.test"});
}
