/*
 * Tests the advanced mailbox dialog against its two files, ADV.prf for the option controls and
 * ADV2.csv for the hourly schedule, and ends with a pickup that obeys a schedule the dialog saved.
 * open() loads the dialog for the mailbox selected in the host, so files, mailbox list and
 * selection are prepared before it. Tests then set controls, call the click handlers and read back
 * the files, the cells or the recorded boxes. Command1 saves and stays open, Command3 saves and
 * closes, and Command2 cancels.
 */
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "mailboxes/ScheduleGridCells.h"
#include "mailboxes/frmForwardsAdvanced.h"
#include "tests/mailboxes/MailboxDialogFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/RecordingEngineHost.h"

#include <QFocusEvent>
#include <QTest>
#include <memory>

using mailboxes::frmForwardsAdvanced;
using testing_support::FakeSettingsStore;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;

namespace {

// What a save writes when nothing was changed. A line holds control name, index and value, and the
// comparison is byte for byte, so the order of the lines counts as well.
const QByteArray kDesignFile = "PScheduleOn,1,False\r\nPScheduleOn,0,True\r\n"
                               "PCboAlternateAccount,0,\r\nPThisAccount,1,False\r\n"
                               "PThisAccount,0,True\r\nPTxtCollectFirst,0,50\r\n"
                               "PCounter,1,False\r\nPCounter,0,True\r\n"
                               "PFilterDefaults,1,False\r\nPFilterDefaults,0,True\r\n"
                               "PTxtAdvancedCc,0,\r\nPTxtAdvancedTo,0,\r\n"
                               "PTxtAdvancedBcc,0,\r\nPOriginal,2,False\r\n"
                               "PTxtOriginalFrom,0,\r\nPOriginal,1,False\r\nPOriginal,0,True\r\n";

class AdvancedMailbox : public testing_support::MailboxDialogFixture {
protected:
    // The dialog loaded and opened for the mailbox selected in the main window.
    frmForwardsAdvanced& open() {
        // The dialog is made once and loaded again on every call, so a second open() in a test
        // also checks that nothing is left over from the first load.
        if (!dialog) dialog = std::make_unique<frmForwardsAdvanced>(host);
        dialog->Initalise();
        dialog->show();
        return *dialog;
    }
    // Counts rows 1 to 7 and columns 1 to 24, leaving out row 0 and column 0, so a full week gives
    // 168.
    int onCells() const {
        int on = 0;
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 25; ++c)
                on += mailboxes::IsScheduleCellOn(dialog->Grid, r, c);
        return on;
    }
    // Sends the focus-out event straight to the box's widget, so its leave check runs whether or
    // not the box had the focus.
    static void leave(platform::controls::TextBox& box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box.widget(), &out);
    }

    // The order of these three matters: the service needs the store to exist first, and the
    // dialog, declared last, is destroyed while the store is still in use.
    FakeSettingsStore store;
    platform::ScopedService<platform::SettingsStore> useStore{store};
    std::unique_ptr<frmForwardsAdvanced> dialog;
};

} // namespace

TEST_F(AdvancedMailbox, ADefaultSaveWritesTheDesignFileAndOneMailboxCannotChooseAnother) {
    // With a single mailbox there is no other to choose, so both options and the frame are shut
    // and the first option stays chosen.
    host.mailboxes = {"ann@x.org"};
    open();
    EXPECT_EQ(dialog->windowTitle(), "  Advanced Setup: Mailbox ann@x.org");
    EXPECT_TRUE(dialog->PThisAccount[0].value());
    EXPECT_FALSE(dialog->PThisAccount[0].enabled());
    EXPECT_FALSE(dialog->PThisAccount[1].enabled());
    EXPECT_FALSE(dialog->Frame2.enabled());
    dialog->Command3_Click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(readProfileFile("ann@x.orgADV.prf"), kDesignFile);
    EXPECT_EQ(readProfileFile("ann@x.orgADV2.csv"),
              QByteArray("on" + QByteArray(",on").repeated(23) + "\r\n").repeated(7));
}

TEST_F(AdvancedMailbox, AStoredFileRoundTrips) {
    // The lines stand in the order in which a save writes them, so loading and saving must give
    // back the same bytes. The comma inside the To list is stored as %2C, because a bare one
    // separates fields.
    const QByteArray stored =
        "PScheduleOn,1,True\r\nPScheduleOn,0,False\r\n"
        "PCboAlternateAccount,0,bob@x.org\r\nPThisAccount,1,True\r\n"
        "PThisAccount,0,False\r\nPTxtCollectFirst,0,7\r\n"
        "PCounter,1,True\r\nPCounter,0,False\r\n"
        "PFilterDefaults,1,True\r\nPFilterDefaults,0,False\r\n"
        "PTxtAdvancedCc,0,c@x.org; junk\r\nPTxtAdvancedTo,0,t@x.org%2C u@x.org\r\n"
        "PTxtAdvancedBcc,0,b@x.org\r\nPOriginal,2,False\r\n"
        "PTxtOriginalFrom,0,me@x.org\r\nPOriginal,1,True\r\n"
        "POriginal,0,False\r\n";
    writeProfileFile("ann@x.orgADV.prf", stored);
    open();
    EXPECT_TRUE(dialog->PCboAlternateAccount.enabled());
    EXPECT_TRUE(dialog->Grid.enabled());
    EXPECT_TRUE(dialog->PTxtCollectFirst.enabled());
    EXPECT_TRUE(dialog->Command9.enabled());
    EXPECT_TRUE(dialog->PTxtOriginalFrom.enabled());
    EXPECT_FALSE(dialog->PTxtAdvancedCc.visible()); // hidden, still loaded and saved
    // A list with a piece that is no address shows as stored, for the user to mend.
    EXPECT_EQ(dialog->PTxtAdvancedCc.text(), "c@x.org; junk");
    dialog->Command1_Click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(readProfileFile("ann@x.orgADV.prf"), stored);
}

TEST_F(AdvancedMailbox, TheGridShowsTheScheduleFile) {
    const QByteArray allDay = "on" + QByteArray(",on").repeated(23) + "\r\n";
    // A missing file means every hour is on, but an empty one means none. The line of two fields
    // counts for nothing, giving 144 and not 146. Lines after the seventh and fields after the
    // 24th are ignored, so nine lines of thirty still give 168. Days without a line are off, so
    // three lines give 72.
    const struct {
        const char* name;
        std::optional<QByteArray> file;
        int on;
    } cases[] = {
        {"no file", std::nullopt, 7 * 24},
        {"an empty file", QByteArray(""), 0},
        {"a line of two fields", "on,on\r\n" + allDay.repeated(6), 6 * 24},
        {"nine lines of thirty fields",
         QByteArray("on" + QByteArray(",on").repeated(29) + "\r\n").repeated(9), 7 * 24},
        {"three days", allDay.repeated(3), 3 * 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous case must go first, or the next case without one would load it.
        QFile::remove(profileFile("ann@x.orgADV2.csv"));
        if (c.file) writeProfileFile("ann@x.orgADV2.csv", *c.file);
        open();
        EXPECT_EQ(onCells(), c.on);
    }
    // With "Active at all times": grey, and the grid and its buttons shut.
    EXPECT_TRUE(dialog->PScheduleOn[0].value());
    // Copies of one pixmap share a cacheKey, so equal keys show that the cell holds the grey
    // picture itself.
    EXPECT_EQ(dialog->Grid.cellPicture(1, 1).cacheKey(), mailboxes::schedon_grey().cacheKey());
    EXPECT_FALSE(dialog->Grid.enabled());
    EXPECT_FALSE(dialog->Command5.enabled());
    EXPECT_FALSE(dialog->Command6.enabled());
}

TEST_F(AdvancedMailbox, CellsTurnedOffAreSavedAndSwitchingOffKeepsThem) {
    open();
    // Choosing the schedule opens the grid's buttons, which are shut under "Active at all times".
    dialog->PScheduleOn[1].setValue(true);
    EXPECT_TRUE(dialog->Command6.enabled());
    // The selection runs from the last cell back to the first, so one click turns off the whole
    // week.
    dialog->Grid.setCurrentCell(7, 24);
    dialog->Grid.setSelectionCorner(1, 1);
    dialog->Command6_Click();
    EXPECT_EQ(onCells(), 0);
    // Moving the current cell drops the large selection, so Command5 turns on a single cell.
    dialog->Grid.setCurrentCell(1, 1);
    dialog->Command5_Click();
    dialog->PScheduleOn[0].setValue(true);
    EXPECT_EQ(onCells(), 1);
    dialog->Command3_Click();
    // The first line is "on" and 23 commas, the other six are 23 commas alone: 24 fields a line,
    // empty where the hour is off. The cells are saved although the schedule is switched off.
    EXPECT_EQ(readProfileFile("ann@x.orgADV2.csv"),
              "on" + QByteArray(",").repeated(23) + "\r\n" +
                  QByteArray(QByteArray(",").repeated(23) + "\r\n").repeated(6));
    EXPECT_TRUE(readProfileFile("ann@x.orgADV.prf")
                    .startsWith("PScheduleOn,1,False\r\n"
                                "PScheduleOn,0,True\r\n"));
}

TEST_F(AdvancedMailbox, TheTabIsRememberedAndHelpFollowsIt) {
    // The page is written first so that F1 on the second tab has a file to open.
    program.write("help/mailboxes_advanced_two.htm", "x");
    open();
    EXPECT_EQ(dialog->TabStrip1.selectedIndex(), 1);
    // Tabs count from 1 and frames from 0, so tab 2 shows Frame1[1].
    dialog->TabStrip1.select(2);
    EXPECT_FALSE(dialog->Frame1[0].visible());
    EXPECT_TRUE(dialog->Frame1[1].visible());
    QTest::keyClick(dialog->PTxtAdvancedTo.widget(), Qt::Key_F1);
    EXPECT_EQ(help.opened, QStringList{program.file("help/mailboxes_advanced_two.htm")});
    // Cancelling still stores the chosen tab, since it goes to the settings store and not to the
    // mailbox's files.
    dialog->Command2_Click();
    EXPECT_EQ(store.values.value({"AdvSettings", "TabStrip1"}), "2");

    // This dialog is neither loaded with Initalise() nor shown, so the constructor alone must
    // restore the tab.
    frmForwardsAdvanced again(host);
    EXPECT_EQ(again.TabStrip1.selectedCaption(), "Misc ");
    EXPECT_TRUE(again.Frame1[1].visible());
}

TEST_F(AdvancedMailbox, AddressChecksAndTheCollectCount) {
    open();
    dialog->PFilterDefaults[1].setValue(true);
    dialog->PTxtAdvancedTo.setText("a@x.org, b@x.org");
    leave(dialog->PTxtAdvancedTo);
    // Inside quotes, an @ does not make an address and a comma does not split the list, so this
    // reads as two valid entries parted by the semicolon.
    dialog->PTxtAdvancedCc.setText("\"ann@home\" <ann@x.org>; \"Lee, Ann\" <lee@x.org>");
    leave(dialog->PTxtAdvancedCc);
    dialog->PTxtAdvancedBcc.setText("not an address");
    leave(dialog->PTxtAdvancedBcc);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    dialog->PTxtAdvancedTo.setText("ann@nodot");
    leave(dialog->PTxtAdvancedTo);
    // One bad piece is enough to refuse the list, and the message quotes the whole text, not just
    // that piece.
    dialog->PTxtAdvancedCc.setText("Cc <cc@x.org>, cc@nodot");
    leave(dialog->PTxtAdvancedCc);
    EXPECT_EQ(dialogs.messages(),
              QStringList({"ann@nodot is not a valid 'To' email address - please delete it or "
                           "correct it!",
                           "Cc <cc@x.org>, cc@nodot is not a valid 'Cc' email address - please "
                           "delete it or correct it!"}));
    EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbCritical);

    // Leading digits are kept and the rest is dropped, so "120abc" becomes 120. Text without
    // leading digits becomes 0.
    for (const auto& [typed, kept] :
         {std::pair<QString, QString>{"120abc", "120"}, {"abc", "0"}, {"7", "7"}}) {
        dialog->PTxtCollectFirst.setText(typed);
        leave(dialog->PTxtCollectFirst);
        EXPECT_EQ(dialog->PTxtCollectFirst.text(), kept);
    }
}

TEST_F(AdvancedMailbox, AnInvalidToThenCancelShowsNothingAndSavesNothing) {
    open();
    dialog->PFilterDefaults[1].setValue(true);
    dialog->PTxtAdvancedTo.setText("ann@nodot");
    // The events come as in a real click: the press, then the To box losing the focus, then the
    // release. The press alone must therefore be enough to silence the address check, which does
    // complain about this same address when no cancel is under way.
    QTest::mousePress(dialog->Command2.widget(), Qt::LeftButton);
    leave(dialog->PTxtAdvancedTo);
    QTest::mouseRelease(dialog->Command2.widget(), Qt::LeftButton);
    EXPECT_TRUE(dialog->bCancelPressed);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(QFile::exists(profileFile("ann@x.orgADV.prf")));
    EXPECT_FALSE(QFile::exists(profileFile("ann@x.orgADV2.csv")));
}

TEST_F(AdvancedMailbox, MoreShowsCcAndBcc) {
    open();
    dialog->Command9_Click();
    EXPECT_EQ(dialog->Command9.caption(), "Less...");
    EXPECT_TRUE(dialog->PTxtAdvancedCc.visible());
    EXPECT_TRUE(dialog->Label4.visible());
    dialog->Command9_Click();
    EXPECT_EQ(dialog->Command9.caption(), "More...");
    EXPECT_FALSE(dialog->PTxtAdvancedBcc.visible());
}

TEST_F(AdvancedMailbox, ADeletedAlternateAccountIsNotReplaced) {
    host.mailboxes = {"ann@x.org", "bob@x.org", "cat@x.org"};
    writeProfileFile("ann@x.orgADV.prf",
                     "PCboAlternateAccount,0,gone@x.org\r\nPThisAccount,1,True\r\n"
                     "PThisAccount,0,False\r\n");
    open();
    EXPECT_EQ(dialog->PCboAlternateAccount.entries(), QStringList({"bob@x.org", "cat@x.org"}));
    // Nothing is selected in its place, and the save below writes an empty choice, so mail is not
    // quietly tied to another account.
    EXPECT_EQ(dialog->PCboAlternateAccount.listIndex(), -1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("gone@x.org"));
    dialog->Command3_Click();
    EXPECT_TRUE(readProfileFile("ann@x.orgADV.prf").contains("PCboAlternateAccount,0,\r\n"));

    // No stored choice: the first other mailbox, as before.
    QFile::remove(profileFile("ann@x.orgADV.prf"));
    open();
    EXPECT_EQ(dialog->PCboAlternateAccount.text(), "bob@x.org");
    // The boxes were not cleared, so a count of one shows that this second load raised no message.
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(AdvancedMailbox, TheServerLinkOpensThisDialogsMailbox) {
    open();
    host.selected = "bob@x.org"; // the main window's selection moves on
    dialog->Label6_Click();
    EXPECT_EQ(host.serverSettingsOpened, QStringList{"ann@x.org"});
}

TEST_F(AdvancedMailbox, ASecondInitaliseReloadsForTheNewSelection) {
    writeProfileFile("bob@x.orgADV.prf", "PTxtCollectFirst,0,9\r\n");
    open();
    // Typed but not saved, so the reload must replace it with the 9 from bob's file. The list of
    // other mailboxes is rebuilt as well and now offers ann.
    dialog->PTxtCollectFirst.setText("123");
    host.selected = "bob@x.org";
    open();
    EXPECT_EQ(dialog->windowTitle(), "  Advanced Setup: Mailbox bob@x.org");
    EXPECT_EQ(dialog->PTxtCollectFirst.text(), "9");
    EXPECT_EQ(dialog->PCboAlternateAccount.entries(), QStringList{"ann@x.org"});
}

TEST_F(AdvancedMailbox, AFailedWriteIsReportedAndTheDialogStays) {
    for (const char* file : {"ADV.prf", "ADV2.csv"}) {
        SCOPED_TRACE(file);
        dialogs.shown.clear();
        open();
        // Put in place after open(), so that the load uses the usual file system and the fault
        // meets the save. It is declared before the service that uses it and so outlives it.
        FaultyFileSystem fs;
        platform::ScopedService<platform::FileSystem> useFs(fs);
        fs.failOn(FsOp::Rename, file);
        dialog->Command3_Click();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.contains(profileFile(QString("ann@x.org") + file)));
        EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbCritical);
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(AdvancedMailbox, AnHourSetOffIsSkippedByACollectAllAndAskedAboutByAMenuPickup) {
    // The clock is replaced before anything reads the time. Saturday is row 7 and the hour from
    // 9:00 is column 10, which is the cell turned off below.
    testing_support::FakeClock clock; // Saturday 9:30
    platform::ScopedService<platform::Clock> useClock(clock);
    open();
    dialog->PScheduleOn[1].setValue(true);
    dialog->Grid.setCurrentCell(7, 10);
    dialog->Command6_Click();
    dialog->Command3_Click();

    // The pickup itself, on a fake server that holds one message.
    writeProfileFile("ann@x.org/comms.mhd", "pop.x.org,ann,pw,s,1\r\n");
    // Server, factory and service are declared in the order in which they depend on each other.
    // sessionsMade then tells whether a pickup got as far as connecting.
    testing_support::FakePop3Server server;
    server.addMessage("From: b@y.org\r\nSubject: Hi\r\n\r\nHello\r\n", "uid-1");
    testing_support::FakePop3Factory factory{server};
    platform::ScopedService<platform::pop3::Pop3SessionFactory> useFactory{factory};
    testing_support::RecordingEngineHost engineHost;
    engineHost.profileDir = core::ProfileFolder("Default");
    engineHost.mailboxes = host.mailboxes;
    engine::EngineState state;

    // The last argument separates the two kinds of pickup: true passes over an hour that is off
    // without a word, false asks first.
    engine::CollectMailbox(engineHost, state, "ann@x.org", true);
    EXPECT_EQ(server.sessionsMade, 0) << "a collect-all passes the mailbox over";
    EXPECT_TRUE(dialogs.shown.isEmpty());

    dialogs.messageAnswers = {platform::vbNo};
    engine::CollectMailbox(engineHost, state, "ann@x.org", false);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Mailbox ann@x.org is NOT scheduled for a collection at this time."
                          "\r\n\r\nAre you sure?"});
    EXPECT_EQ(server.sessionsMade, 0) << "answered No";

    // An hour later the column is 11, which was left on, so the same collect-all call now connects
    // and adds a row for the one message.
    clock.time = clock.time.addSecs(3600); // 10:30 is still on
    engine::CollectMailbox(engineHost, state, "ann@x.org", true);
    EXPECT_EQ(server.sessionsMade, 1);
    EXPECT_EQ(engineHost.addedRows.size(), 1);
}
