// The forwarded-message extras opened from the main window: modal over it, and its OK reaches
// the profile's option file with the next save.
#include "tests/mainwindow/MainWindowFixture.h"

#include "mainwindow/MainWindowOptionsHost.h"
#include "options/frmFormatAdvanced.h"

#include <QApplication>
#include <QTimer>

using platform::controls::CheckBox;
using testing_support::MainWindowFixture;

namespace {

// Each dialog test queues its checks first and then calls the window's click handler, which
// returns only once the dialog has closed. The queued checks run inside the dialog's own event
// loop, so what follows the handler sees the outcome of OK or Cancel.
class FormatExtrasOnWindow : public MainWindowFixture {
protected:
    // Runs `act` on the extras dialog once it is up, modal, over the main window.
    void whenOpen(std::function<void(options::frmFormatAdvanced&)> act) {
        // Call this before opening the dialog: the zero timer waits for the next event loop, which
        // is the dialog's. `act` is captured by copy because the caller's temporary is gone by
        // then.
        QTimer::singleShot(0, [this, act] {
            auto* dialog =
                qobject_cast<options::frmFormatAdvanced*>(QApplication::activeModalWidget());
            // A failed assertion leaves only this lambda: `act` is skipped, but the test body goes
            // on.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->parentWidget(), &w);
            act(*dialog);
        });
    }
};

} // namespace

TEST_F(FormatExtrasOnWindow, OkSetsTheMainWindowsControlsAndTheNextApplyStoresThem) {
    w.Initalise();
    // Differs from the unchecked state set later, so both the copy into the dialog and the copy
    // back show.
    w.PAddDescription[0].setValue(CheckBox::Checked);
    w.show();
    whenOpen([](options::frmFormatAdvanced& dialog) {
        EXPECT_EQ(dialog.PAddDescription.value(), CheckBox::Checked);
        dialog.PAddHeaders.setValue(CheckBox::Checked);
        dialog.PAddDescription.setValue(CheckBox::Unchecked);
        dialog.PTopOfMessage[0].setValue(true);
        dialog.Command2.click();
    });
    w.Command9_Click();
    EXPECT_EQ(w.PAddHeaders[0].value(), CheckBox::Checked);
    EXPECT_EQ(w.PAddDescription[0].value(), CheckBox::Unchecked);
    EXPECT_TRUE(w.PTopOfMessage[0].value());
    // Only index 0 was set in the dialog; index 1 must go off with it, as the two form one choice.
    EXPECT_FALSE(w.PTopOfMessage[1].value());
    // The button stays hidden: nothing in the window shows it.
    EXPECT_FALSE(w.Command9.visible());

    w.Apply();
    const QByteArray options = program.read("profiles/Default/Default.prf");
    // Each line is name, index, value: option buttons store True or False, check boxes 1 or 0.
    for (const char* line : {"PTopOfMessage,0,True\r\n", "PTopOfMessage,1,False\r\n",
                             "PAddHeaders,0,1\r\n", "PAddDescription,0,0\r\n"})
        EXPECT_TRUE(options.contains(line)) << line << options.toStdString();
}

TEST_F(FormatExtrasOnWindow, CancelLeavesTheMainWindowsControlsAsTheyWere) {
    w.show();
    whenOpen([](options::frmFormatAdvanced& dialog) {
        dialog.PAddHeaders.setValue(CheckBox::Checked);
        dialog.PTopOfMessage[0].setValue(true);
        dialog.Command3.click();
    });
    w.Command9_Click();
    EXPECT_EQ(w.PAddHeaders[0].value(), CheckBox::Unchecked);
    EXPECT_FALSE(w.PTopOfMessage[0].value());
    EXPECT_TRUE(w.PTopOfMessage[1].value());
}

TEST_F(FormatExtrasOnWindow, TheOptionDialogsSeeTheWindowThroughItsHost) {
    mainwindow::MainWindowOptionsHost host(w);
    EXPECT_EQ(host.ownerWindow(), &w);
    EXPECT_EQ(host.optionControl("PTopOfMessage", 1), &w.PTopOfMessage[1]);
    // An index without a control gives null.
    EXPECT_EQ(host.optionControl("PTopOfMessage", 2), nullptr);
    platform::controls::ListItem* row = w.Mailboxes.add();
    row->setChecked(true);
    row->setSubItem(1, "bob@example.test");
    w.Mailboxes.add()->setSubItem(1, "ann@example.test");
    // Rows keep list order; the second was never checked, hence false.
    EXPECT_EQ(host.mailboxRows(), (QList<core::MailboxRecord>{{true, "bob@example.test"},
                                                              {false, "ann@example.test"}}));
}
