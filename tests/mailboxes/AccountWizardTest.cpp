/*
 * Drives the account wizard by setting its controls and calling its click handlers, then checks
 * the pages, the boxes shown, the files in the profile folder and the calls made on the host. The
 * tests share a fixture: open() makes a wizard on the fixture's host, and fillAll() takes it to
 * the last page, where one more Command1_Click finishes. Answers to boxes are set in
 * dialogs.messageAnswers before the action that raises them. Mailbox lists are changed before
 * open(), and file faults are put in place after the pages are filled.
 */
#include "mailboxes/frmAccountWizard.h"
#include "tests/mailboxes/MailboxDialogFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <memory>

using mailboxes::frmAccountWizard;
using platform::controls::CheckBox;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;

namespace {

// Seven lines, one a day, of 24 hourly fields: the first "on" plus 23 repeats.
const QByteArray kAllOn = QByteArray("on" + QByteArray(",on").repeated(23) + "\r\n").repeated(7);

class AccountWizard : public testing_support::MailboxDialogFixture {
protected:
    // A second call replaces the wizard with a new one, while the host, the recorded boxes and the
    // profile files carry over.
    frmAccountWizard& open() {
        wizard = std::make_unique<frmAccountWizard>(host);
        wizard->show();
        return *wizard;
    }
    // Fills the pages with a valid entry and moves to the last page.
    void fillAll(const QString& address = "new@x.org") {
        wizard->txtEmail.setText(address);
        wizard->Command1_Click();
        // The comma in the server name must come back as %2C in comms.mhd, where a bare comma
        // separates fields.
        wizard->txtPop3.setText("pop.x,org");
        wizard->txtSMTP.setText("smtp.x.org");
        wizard->Command1_Click();
        wizard->txtLogin.setText("new");
        wizard->txtPassword.setText("pw");
        wizard->Command1_Click();
        wizard->Command1_Click();
        wizard->Command1_Click();
        // Two presses above lead to the login page and three more to page 5, as pages 3 and 4 need
        // no entry. A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_EQ(wizard->Wizard.page(), 5);
    }

    std::unique_ptr<frmAccountWizard> wizard;
};

} // namespace

TEST_F(AccountWizard, PagesChecksAndNavigation) {
    open();
    EXPECT_EQ(wizard->windowTitle(), " Mail Account Setup Wizard");
    // QApplication::focusWidget() reports a widget only while a window of the application is
    // active, so the focus checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
    // The steps run in order on one wizard and build on each other's text: a refused page is tried
    // again with one more field filled, until it lets go. A null focus means that the focus is not
    // checked.
    const struct {
        int page;
        std::function<void()> fill;
        QString message; // empty: the page may be left
        QWidget* focus;
    } steps[] = {
        {0, [] {}, "Please enter an email address!", wizard->txtEmail.widget()},
        {0, [&] { wizard->txtEmail.setText("nobody@nodot"); },
         "'nobody@nodot' is not a recognised email address!", wizard->txtEmail.widget()},
        {0, [&] { wizard->txtEmail.setText("a/b@x.org"); },
         "'a/b@x.org' is not a recognised email address!", wizard->txtEmail.widget()},
        {0, [&] { wizard->txtEmail.setText("new@x.org"); }, "", wizard->txtPop3.widget()},
        {1, [] {},
         "Please enter an POP3 server address!\r\n\r\n(If you are unsure of yours, ask your ISP)",
         wizard->txtPop3.widget()},
        {1, [&] { wizard->txtPop3.setText("p"); },
         "Please enter an SMTP server address!\r\n\r\n(If you are unsure of yours, ask your ISP)",
         wizard->txtSMTP.widget()},
        {1, [&] { wizard->txtSMTP.setText("s"); }, "", wizard->txtLogin.widget()},
        {2, [] {},
         "Please enter a login name for the account!\r\n\r\n(If you are unsure of yours, ask your "
         "ISP)",
         wizard->txtLogin.widget()},
        {2, [&] { wizard->txtLogin.setText("l"); },
         "Please enter a password for this login name!\r\n\r\n(If you are unsure of yours, ask "
         "your ISP)",
         wizard->txtPassword.widget()},
        {2, [&] { wizard->txtPassword.setText("p"); }, "", nullptr},
        {3, [] {}, "", nullptr},
        {4, [] {}, "", nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.message.toStdString());
        ASSERT_EQ(wizard->Wizard.page(), s.page);
        EXPECT_EQ(wizard->Command2.enabled(), s.page != 0);
        s.fill();
        // Without this, a box from the step before would be counted against the present one.
        dialogs.shown.clear();
        wizard->Command1_Click();
        if (s.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.isEmpty());
            EXPECT_EQ(wizard->Wizard.page(), s.page + 1);
        } else {
            // This has to be an ASSERT, since the next line reads shown[0].
            ASSERT_EQ(dialogs.messages(), QStringList{s.message});
            EXPECT_EQ(dialogs.shown[0].style, platform::vbOKOnly + platform::vbExclamation);
            EXPECT_EQ(wizard->Wizard.page(), s.page);
        }
        if (s.focus) {
            EXPECT_EQ(QApplication::focusWidget(), s.focus);
        }
    }
    EXPECT_EQ(wizard->Wizard.page(), 5);
    EXPECT_EQ(wizard->Command1.caption(), "Finish");
    for (int i : wizard->Frame1.indexes())
        EXPECT_EQ(wizard->Frame1[i].visible(), i == 5);
    // Going back from the last page must also turn the "Finish" caption back into "Next >".
    wizard->Command2_Click();
    EXPECT_EQ(wizard->Wizard.page(), 4);
    EXPECT_EQ(wizard->Command1.caption(), "Next >");
}

TEST_F(AccountWizard, RoundTheClockFinishWritesTheFilesAndThenTheRow) {
    open();
    EXPECT_TRUE(wizard->Check1.visible());
    fillAll();
    wizard->Command1_Click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(readProfileFile("new@x.org/comms.mhd"),
              "pop.x%2Corg,new,pw,smtp.x.org,0,110,25,0,1\r\n");
    EXPECT_EQ(readProfileFile("new@x.orgADV.prf"), "PScheduleOn,0,True\r\nPScheduleOn,1,False\r\n");
    EXPECT_EQ(readProfileFile("new@x.orgADV2.csv"), kAllOn);
    // The list is compared whole, so an extra host call or a different order fails too.
    // Command15_Click comes last and is missing when the wizard sets up the first mailbox.
    EXPECT_EQ(host.calls, QStringList({"addMailboxRow new@x.org", "Apply", "Initalise2",
                                       "showMailboxesTab", "Command15_Click"}));
    EXPECT_EQ(host.welcomeTimerStarts, 1);
}

TEST_F(AccountWizard, CellsTurnedOffFromTheLowerRightAndNoRememberedPassword) {
    open();
    fillAll();
    // From page 5, three steps back lead to the login page, with the entries made by fillAll()
    // still in place.
    wizard->Command2_Click();
    wizard->Command2_Click();
    wizard->Command2_Click(); // page 2
    // Unticking the box raises a question at once, from within setValue(). No restores the tick,
    // and Yes lets it stay off.
    dialogs.messageAnswers = {platform::vbNo};
    wizard->cRememberPassword.setValue(CheckBox::Unchecked);
    EXPECT_EQ(wizard->cRememberPassword.value(), CheckBox::Checked); // No: ticked again
    EXPECT_EQ(dialogs.shown.back().style,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    dialogs.messageAnswers = {platform::vbYes};
    wizard->cRememberPassword.setValue(CheckBox::Unchecked);
    EXPECT_EQ(wizard->cRememberPassword.value(), CheckBox::Unchecked);
    wizard->cAPOP.setValue(CheckBox::Checked);
    wizard->Command1_Click();
    wizard->PScheduleOn[1].setValue(true);
    // Row 1 is Sunday and column 1 is hour 0, so row 3, column 24 is Tuesday 23:00. The selection
    // runs up and left from there to row 2, column 23, which makes a block of four cells.
    wizard->Grid.setCurrentCell(3, 24);     // Tuesday 23
    wizard->Grid.setSelectionCorner(2, 23); // Monday 22
    wizard->Command6_Click();
    wizard->Command1_Click();
    wizard->DeleteMail.setValue(CheckBox::Unchecked);
    wizard->Command1_Click();
    wizard->Command1_Click();

    // Compared with the round-the-clock record, the password field is empty and the flags in
    // fields five, eight and nine are reversed.
    EXPECT_EQ(readProfileFile("new@x.org/comms.mhd"),
              "pop.x%2Corg,new,,smtp.x.org,1,110,25,1,0\r\n");
    EXPECT_EQ(readProfileFile("new@x.orgADV.prf"), "PScheduleOn,0,False\r\nPScheduleOn,1,True\r\n");
    const QByteArray day = "on" + QByteArray(",on").repeated(23) + "\r\n";
    // An hour that is off is an empty field: 22 times "on" for hours 0 to 21, then two empty
    // fields for 22 and 23, still 24 in all. Sunday's full line comes first, then Monday and
    // Tuesday with the gap.
    const QByteArray lateOff = "on" + QByteArray(",on").repeated(21) + ",,\r\n";
    EXPECT_EQ(readProfileFile("new@x.orgADV2.csv"), day + lateOff + lateOff + day.repeated(4));
}

TEST_F(AccountWizard, TheDuplicateOfferNamesTheNextFreeEntry) {
    host.mailboxes = {"ann@x.org", "ann@x.org (1)"};
    open();
    wizard->txtEmail.setText("ann@x.org");
    dialogs.messageAnswers = {platform::vbNo};
    wizard->Command1_Click();
    // No keeps the user on the address page with the whole address selected, ready to be typed
    // over.
    EXPECT_EQ(wizard->Wizard.page(), 0);
    EXPECT_EQ(static_cast<QLineEdit*>(wizard->txtEmail.widget())->selectedText(), "ann@x.org");
    EXPECT_EQ(dialogs.shown[0].style, platform::vbYesNo + platform::vbInformation);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(
        "ann@x.org is already on your list of mail accounts.\r\n\r\nDo you want to create another "
        "entry?"));

    dialogs.messageAnswers = {platform::vbYes};
    wizard->Command1_Click();
    EXPECT_EQ(wizard->txtEmail.text(), "ann@x.org (2)");
    fillAll("ann@x.org (2)");
    wizard->Command1_Click();
    EXPECT_TRUE(host.calls.contains("addMailboxRow ann@x.org (2)"));
    EXPECT_TRUE(QFileInfo::exists(profileFile("ann@x.org (2)/comms.mhd")));
    EXPECT_TRUE(QFileInfo::exists(profileFile("ann@x.org (2)ADV.prf")));
    EXPECT_TRUE(QFileInfo::exists(profileFile("ann@x.org (2)ADV2.csv")));
}

TEST_F(AccountWizard, TheFirstMailboxOffersNoFilterWizard) {
    // The list is emptied before the wizard is made, because the visibility of the two controls is
    // checked straight after it opens.
    host.mailboxes.clear();
    open();
    EXPECT_FALSE(wizard->Check1.visible());
    EXPECT_FALSE(wizard->Label22.visible());
    fillAll();
    wizard->Command1_Click();
    EXPECT_FALSE(host.calls.contains("Command15_Click"));
    EXPECT_TRUE(host.calls.contains("Apply"));
}

TEST_F(AccountWizard, AFailedWriteAddsNoRowAndLeavesNoRecord) {
    // Each of the three files takes a turn at failing. The host's calls are not cleared between
    // rounds, so a call made in any round would fail the check.
    for (const char* file : {"ADV2.csv", "ADV.prf", "comms.mhd"}) {
        SCOPED_TRACE(file);
        dialogs.shown.clear();
        open();
        fillAll();
        // The faulty file system is put in after the pages are filled, so it affects the finish
        // alone. It is declared before the service that points to it and so outlives it.
        FaultyFileSystem fs;
        platform::ScopedService<platform::FileSystem> useFs(fs);
        fs.failOn(FsOp::Rename, file);
        wizard->Command1_Click();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.contains(file));
        EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbCritical);
        EXPECT_TRUE(host.calls.isEmpty());
        // Whichever file fails, comms.mhd must be absent, and the wizard stays on its last page
        // with the entries.
        EXPECT_FALSE(QFileInfo::exists(profileFile("new@x.org/comms.mhd")));
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_EQ(wizard->Wizard.page(), 5);
    }
}

TEST_F(AccountWizard, ClosingAnUnfinishedWizardAsks) {
    open();
    wizard->txtEmail.setText("new@x.org");
    dialogs.messageAnswers = {platform::vbNo};
    wizard->Command3_Click();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(dialogs.messages(), QStringList{"You have not yet completed the Account Setup "
                                              "Wizard. Are you sure you want to Exit?"});
    EXPECT_EQ(dialogs.shown[0].style,
              platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2);
    dialogs.messageAnswers = {platform::vbYes};
    wizard->Command3_Click();
    EXPECT_FALSE(wizard->isVisible());

    // An address whose mailbox is set up: nothing is asked.
    writeProfileFile("ann@x.org/comms.mhd", "p\r\n");
    open();
    wizard->txtEmail.setText("ann@x.org");
    // The questions answered No and Yes above are still recorded and would make the final check
    // fail.
    dialogs.shown.clear();
    wizard->close();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
