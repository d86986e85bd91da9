// The blocked-attachment actions dialog: its file byte for byte, the enabled states, the
// address checks, Browse, the unsaved logic choice of the screening dialog and a failed write.
#include "core/QuarantineActionsFile.h"
#include "options/frmAttachments.h"
#include "options/frmAttachmentsAdvanced.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QApplication>
#include <QTimer>

using namespace platform::controls;
using namespace testing_support;
using options::frmAttachmentsAdvanced;

namespace {

// Each test sets up profile files, drives the dialog through its own controls and handlers, and
// then reads the files or the recorded message boxes back. A file the dialog is to load has to be
// written before open(), because Initalise fills the controls from it. One test leaves the
// fixture's dialog alone and reaches another through the button of the screening dialog, since the
// choice under test is handed over there.
class BlockedActionsDialog : public OptionsDialogFixture {
protected:
    BlockedActionsDialog() { screening.show(); }
    void open(bool after = false) {
        dialog.Initalise(after);
        dialog.show();
    }

    // Declared before the dialog, which takes its address as parent. Members are destroyed in
    // reverse order, so the dialog is gone before its parent and Qt never tries to delete a child
    // that is a member.
    QWidget screening;
    frmAttachmentsAdvanced dialog{&screening};
};

} // namespace

TEST_F(BlockedActionsDialog, OkWritesTheFileByteForByteAndTheEngineReadsItBack) {
    // The comma in the name is deliberate: fields are separated by commas, so a,b.htm has to be
    // stored as a%2Cb.htm.
    const QString reply = program.write("replies/a,b.htm", "<p>blocked</p>");
    open();
    dialog.PReply.setValue(CheckBox::Checked);
    dialog.PTxtReplyMessage.setText(reply);
    dialog.PTxtFrom.setText("desk@x.org");
    dialog.PForward.setValue(CheckBox::Checked);
    dialog.PTxtCheckerMail.setText("check@lab.org");
    dialog.PDelete.setValue(CheckBox::Checked);
    dialog.Command1.click();
    QString escaped = reply;
    escaped.replace(",", "%2C");
    // A tick is stored as 1 or 0, and PDontProcess gets its row although the test never touched
    // it.
    EXPECT_EQ(readProfileFile("attadvDefault.prf"),
              "PReply,0,1\r\nPTxtReplyMessage,0," + escaped.toUtf8() +
                  "\r\nPTxtFrom,0,desk@x.org\r\nPDontProcess,0,0\r\n"
                  "PTxtCheckerMail,0,check@lab.org\r\nPForward,0,1\r\nPDelete,0,1\r\n");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const core::QuarantineActions read =
        core::ReadQuarantineActions(profileFile("attadvDefault.prf"));
    EXPECT_TRUE(read.bQuarantineReply && read.bQuarantineForward && read.bQuarantineDelete);
    EXPECT_FALSE(read.bDontProcess);
    EXPECT_EQ(read.QuarantineReplyFile, reply);
    EXPECT_EQ(read.CheckerAddress, "check@lab.org");

    // A second instance, so its texts and enabled boxes can only come from the file.
    frmAttachmentsAdvanced again(&screening);
    again.Initalise(false);
    EXPECT_EQ(again.PTxtReplyMessage.text(), reply); // the comma is back
    EXPECT_TRUE(again.PTxtFrom.enabled() && again.PTxtCheckerMail.enabled());
}

TEST_F(BlockedActionsDialog, TheTicksEnableTheirBoxesWhichKeepTheirText) {
    // The address is stored with its tick off, so loading must fill a box that stays disabled.
    writeProfileFile("attadvDefault.prf",
                     "PReply,0,0\r\nPTxtFrom,0,desk@x.org\r\nPForward,0,0\r\n");
    open();
    EXPECT_FALSE(dialog.PTxtFrom.enabled());
    EXPECT_FALSE(dialog.PTxtReplyMessage.enabled());
    EXPECT_FALSE(dialog.Command6.enabled());
    EXPECT_FALSE(dialog.PTxtCheckerMail.enabled());
    dialog.PReply.setValue(CheckBox::Checked);
    EXPECT_TRUE(dialog.PTxtFrom.enabled() && dialog.PTxtReplyMessage.enabled() &&
                dialog.Command6.enabled());
    dialog.PForward.setValue(CheckBox::Checked);
    EXPECT_TRUE(dialog.PTxtCheckerMail.enabled());
    // Unticked again before OK: the address must survive in the box and still be written to the
    // file.
    dialog.PReply.setValue(CheckBox::Unchecked);
    EXPECT_EQ(dialog.PTxtFrom.text(), "desk@x.org");
    dialog.Command1.click();
    EXPECT_TRUE(readProfileFile("attadvDefault.prf").contains("PTxtFrom,0,desk@x.org\r\n"));
}

TEST_F(BlockedActionsDialog, AnInvalidAddressIsShownAndGetsTheFocusBack) {
    open();
    dialog.PForward.setValue(CheckBox::Checked);
    // The check is loose: @lab.org passes with nothing before the @, while nobody lacks the @ and
    // no@dot has no dot after it.
    const std::pair<QString, bool> cases[] = {{"", true},
                                              {"check@lab.org", true},
                                              {"@lab.org", true},
                                              {"nobody", false},
                                              {"no@dot", false}};
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text.toStdString());
        // Messages pile up over the cases; clearing them makes shown[0] the message of this one.
        dialogs.shown.clear();
        dialog.PTxtCheckerMail.setText(text);
        // Called directly, with no real change of focus, so the focus and selection found below
        // are the handler's own work.
        dialog.PTxtCheckerMail_LostFocus();
        if (valid) {
            EXPECT_TRUE(dialogs.shown.isEmpty());
            continue;
        }
        EXPECT_EQ(dialogs.messages(), QStringList{"'" + text + "' is not a valid email address!"});
        EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbExclamation);
        auto* edit = dialog.PTxtCheckerMail.widget();
        EXPECT_EQ(dialog.focusWidget(), edit);
        EXPECT_EQ(edit->property("selectedText").toString(), text);
    }
}

TEST_F(BlockedActionsDialog, ScreeningAfterFiltersDisablesDontProcessButKeepsAndSavesTheTick) {
    writeProfileFile("attadvDefault.prf", "PDontProcess,0,1\r\n");
    // The screening dialog's choice as it stands on screen, not saved.
    MailboxRowsWindow host;
    options::frmAttachments screeningDialog(host);
    screeningDialog.Initalise();
    screeningDialog.Ptypes[1].setValue(true);
    screeningDialog.PscreenFirst[1].setValue(true);
    // The click on Command11 returns only once the modal dialog closes. The timer is therefore
    // queued first and fires inside that dialog's event loop, where pressing Command1 saves and
    // closes it.
    QTimer::singleShot(0, [] {
        auto* advanced = qobject_cast<frmAttachmentsAdvanced*>(QApplication::activeModalWidget());
        ASSERT_TRUE(advanced);
        EXPECT_FALSE(advanced->PDontProcess.enabled());
        EXPECT_EQ(advanced->PDontProcess.value(), CheckBox::Checked);
        advanced->Command1.click();
    });
    screeningDialog.Command11.click();
    EXPECT_TRUE(readProfileFile("attadvDefault.prf").contains("PDontProcess,0,1\r\n"));
    // The screening dialog's own file was never written, so its choice came from the controls on
    // screen.
    EXPECT_FALSE(QFileInfo::exists(profileFile("aDefault.prf")));
}

TEST_F(BlockedActionsDialog, BrowseTakesOnlyAnExistingFile) {
    const QString page = program.write("reply.htm", "<p>x</p>");
    open();
    dialog.PReply.setValue(CheckBox::Checked);
    // Each click uses up one answer, in this order; the first two must leave the box as it was.
    dialogs.textAnswers = {"", program.file("missing.htm"), page};
    dialog.Command6.click();
    dialog.Command6.click();
    EXPECT_EQ(dialog.PTxtReplyMessage.text(), "");
    dialog.Command6.click();
    EXPECT_EQ(dialog.PTxtReplyMessage.text(), page);
    EXPECT_EQ(dialogs.shown[0].kind, "open");
}

TEST_F(BlockedActionsDialog, AFailedWriteIsReportedAndTheDialogStaysOpenCancelWritesNothing) {
    open();
    dialog.PDelete.setValue(CheckBox::Checked);
    {
        // Only the rename onto the target name fails. The scope puts the usual file system back
        // before the checks and Cancel below.
        FaultyFileSystem fs;
        platform::ScopedService<platform::FileSystem> useFs(fs);
        fs.failOn(FsOp::Rename, "attadvDefault.prf");
        dialog.Command1.click();
    }
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(profileFile("attadvDefault.prf")));
    EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbCritical);
    EXPECT_TRUE(dialog.isVisible());
    // The tick is still unsaved here, so neither the failed OK nor Cancel may have left a file
    // behind.
    dialog.Command2.click();
    EXPECT_FALSE(QFileInfo::exists(profileFile("attadvDefault.prf")));
}
