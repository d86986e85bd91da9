// The shutdown of the main window: what it stores, what it deletes, and that it ends the
// program whatever was running.
#include "engine/OutboxRun.h"
#include "mainwindow/frmSaveAttachments.h"
#include "platform/TextFile.h"
#include "platform/smtp/SmtpResultCode.h"
#include "store/DayNumber.h"
#include "tests/mainwindow/StartupFixture.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FakeSmtp.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>

using testing_support::StartupFixture;
using testing_support::TempFolder;

namespace {

class Shutdown : public StartupFixture {
protected:
    // Two steps, because Form_Load alone does not yet claim the profile. A test that needs the
    // state before the claim calls Form_Load by itself.
    void start() {
        w.Form_Load();
        timers.advance(1000); // the single-instance check claims the profile
    }
};

} // namespace

TEST_F(Shutdown, StoresTheLayoutAndTheProfileClearsTheMarkerAndEnds) {
    program.write("profiles/Default/Default.prl", "on,bob@example.com\r\n");
    start();
    // These changes are made only in the window, so whatever is found in the settings and profile
    // files afterwards was stored by close().
    w.TabStrip1.select(6);
    w.resize(700, 500);
    w.ListView2.setColumnWidth(4, 1950);
    w.imgSplitter1.widget()->move(0, 150);
    w.Mailboxes.item(1)->setChecked(false);
    w.close();

    EXPECT_EQ(setting("lProfile"), "Default");
    EXPECT_EQ(setting("TabStrip1"), "6");
    // Sizes are stored in twips while the window works in pixels, so the expected value goes
    // through the same conversion.
    EXPECT_EQ(setting("frmPrefsForwardsWidth"), QString::number(platform::pixelsToTwips(700)));
    EXPECT_EQ(setting("frmPrefsForwardsHeight"), QString::number(platform::pixelsToTwips(500)));
    EXPECT_EQ(setting("ListView2ColumnHeaders4"), "1950");
    EXPECT_EQ(setting("ListView2ColumnHeaders7"), "0");
    EXPECT_EQ(setting("ListView1ColumnHeaders1"), QString::number(w.ListView1.columnWidth(1)));
    EXPECT_EQ(setting("imgSplitter1Top"), QString::number(platform::pixelsToTwips(150)));
    EXPECT_EQ(setting("ListView1ColumnHeaders8"), "<none>");

    // The first field was "on" and is now empty: that is how an unticked mailbox is written.
    EXPECT_EQ(program.read("profiles/Default/Default.prl"), ",bob@example.com\r\n");
    EXPECT_TRUE(QFile::exists(program.file("profiles/Default/DefaultFilters.csv")));
    EXPECT_TRUE(program.read("profiles/Default/Default.prf").contains("PShowInTray,0,0\r\n"));

    // The default differs from the expected text on purpose, so a marker that was emptied can be
    // told from a key that is missing.
    EXPECT_EQ(store.value("Running", "Runpath", "<none>"), "");
    EXPECT_FALSE(w.RunningCopy.locked());
    EXPECT_TRUE(w.StopMail);
    // Ending the program is only recorded here, so the test can go on and check that it was asked
    // for once.
    EXPECT_EQ(end.calls, 1);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(Shutdown, AStoredLayoutComesBackTheSameAtTheNextStart) {
    // Each value is read into the window and written back twice, once per window. A rounding loss
    // between twips and pixels would show as a changed number.
    storeSetting("frmPrefsForwardsWidth", "13515");
    storeSetting("frmPrefsForwardsHeight", "8250");
    storeSetting("TabStrip1", "7");
    storeSetting("imgSplitter2Top", "2700");
    start();
    w.close();
    // A second window on the same settings stands for the next start of the program.
    auto next = makeWindow();
    next->Form_Load();
    next->close();
    EXPECT_EQ(setting("frmPrefsForwardsWidth"), "13515");
    EXPECT_EQ(setting("frmPrefsForwardsHeight"), "8250");
    EXPECT_EQ(setting("TabStrip1"), "7");
    EXPECT_EQ(setting("imgSplitter2Top"), "2700");
}

TEST_F(Shutdown, DeletesTheComposersWorkingCopiesOfTheProgramFolderOnly) {
    // Covers a number, no number, capitals and the .txt ending, all directly in the program
    // folder.
    for (const char* name : {"temp0.htm", "temp12.htm", "temp.htm", "TEMP3.HTM", "temp1.txt"})
        program.write(name, "<p>draft</p>");
    // Near misses: a longer ending, text before "temp", another name, and matching names inside
    // subfolders.
    const QStringList kept = {"temp1.html", "mytemp1.htm", "notes.htm", "sub/temp1.htm",
                              "profiles/Default/temp0.htm"};
    for (const QString& name : kept)
        program.write(name, "<p>keep</p>");
    QDir().mkpath(program.file("temp9.htm")); // a folder of that name stays
    start();
    w.close();

    // The name filters ignore case, so TEMP3.HTM would be found too. QDir::Files leaves out the
    // folder temp9.htm, which is therefore checked separately below.
    QStringList left = QDir(program.path()).entryList({"temp*.htm", "temp*.txt"}, QDir::Files);
    EXPECT_EQ(left, QStringList());
    for (const QString& name : kept)
        EXPECT_EQ(program.read(name), "<p>keep</p>") << name.toStdString();
    EXPECT_TRUE(QDir(program.file("temp9.htm")).exists());
}

// Saved into the program folder, the dialog's default, a user's file stays after the exit; a
// name the exit deletes as a working copy is refused when it is saved, not lost afterwards.
TEST_F(Shutdown, AttachmentsTheUserSavedIntoTheProgramFolderOutliveIt) {
    start();
    TempFolder mail;
    const QString notes = mail.write("m1notes.txt", "the user's notes");
    const QString temperature = mail.write("m1temperature.txt", "21.5");
    mainwindow::frmSaveAttachments dialog;
    // The first list pairs each attachment's name with the file that holds it; the second gives
    // the texts shown, each with a leading space.
    dialog.Initalise({{"notes.txt", notes}, {"temperature.txt", temperature}},
                     {" notes.txt", " temperature.txt"});
    ASSERT_EQ(dialog.txtFolder->text(), program.path());
    dialog.lAttach->selectAll();
    dialog.Command2_Click();
    // One message for two files: notes.txt is saved, while temperature.txt begins with "temp" and
    // ends in .txt, so the exit would delete it and the dialog refuses it.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(program.file("temperature.txt")));
    w.close();

    EXPECT_EQ(end.calls, 1);
    EXPECT_EQ(program.read("notes.txt"), "the user's notes");
    EXPECT_FALSE(QFile::exists(program.file("temperature.txt")));
}

TEST_F(Shutdown, ExitFromTheTrayMenuAfterHideRemovesTheIcon) {
    start();
    // Hiding leaves the tray icon as the only visible part, so the exit has to work from a window
    // that is not shown.
    w.Command10_Click();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(tray.visible);
    w.mnuIconExit_Click();
    EXPECT_FALSE(tray.visible);
    EXPECT_EQ(end.calls, 1);
}

TEST_F(Shutdown, DuringAPickupStopsTheTransferAndEndsInsideIt) {
    using namespace testing_support;
    FakePop3Server server;
    server.addMessage("Subject: one\r\n\r\nbody\r\n", "uid-1");
    start();
    w.engineState.POP3 = std::make_unique<FakePop3Session>(server);
    platform::pop3::Pop3Session& session = *w.engineState.POP3;
    // -1 means the window has not been closed yet. Afterwards it holds the number of program ends
    // seen right after close(), while the download is still on the stack.
    int endsSeen = -1;
    bool downloading = false;
    // The user closes the window while the download lets events through.
    server.onEvent = [&](FakePop3Session&, int, int, int) {
        // Events that arrive while connecting or reading headers are passed over, and once close()
        // has run later events do not call it again.
        if (!downloading || endsSeen >= 0) return;
        w.close();
        endsSeen = end.calls;
    };
    ASSERT_EQ(session.Connect(), 0);
    ASSERT_EQ(session.DownloadHeaders(), 0);
    downloading = true;
    session.DownloadMessage(1);

    EXPECT_EQ(endsSeen, 1);
    EXPECT_TRUE(w.StopMail);
    EXPECT_TRUE(server.calls.contains("Abort"));
    // The transfer must be stopped before the files are closed. No Disconnect follows, as the
    // program ends from inside the download.
    EXPECT_LT(server.calls.indexOf("Abort"), server.calls.indexOf("CloseFiles"));
    EXPECT_FALSE(server.calls.contains("Disconnect"));
    EXPECT_EQ(setting("lProfile"), "Default");
    // The session speaks to `server`, which ends with this test, before the window does.
    w.engineState.POP3.reset();
}

TEST_F(Shutdown, DuringASendEndsOnceTheSentRecordsAreSaved) {
    using namespace testing_support;
    FakeSmtp smtp;
    platform::ScopedService<platform::SmtpFactory> smtpInstalled{smtp};
    start();
    const QString box = program.file("profiles/Default/ann/");
    QDir().mkpath(box);
    platform::writeLines(box + "comms.mhd", {"pop.example,u,p,127.0.0.1"});
    QStringList index;
    for (const QString id : {"a", "b", "c"}) {
        platform::writeLines(box + id + ".htm", {"page"});
        // Each record starts with its id and a 9; the second field becomes 0 once the message has
        // been sent.
        index.append(id + ",9,to@example.com,me@example.com,,,,html,S,D,," +
                     QString::number(store::DayNumberToday()) + ",ann");
    }
    const QString outbox = program.file("profiles/Default/Default.mhe");
    platform::writeLines(outbox, index);
    int endsSeen = -1;
    // The user closes the window during the third transfer.
    smtp.duringSend = [&](platform::SmtpComponent&) {
        // sends holds the finished transfers, so its size is 0, 1 and 2 during the three messages,
        // and only the third gets past this line.
        if (smtp.sends.size() < 2) return;
        w.close();
        endsSeen = end.calls;
    };

    engine::ClearOutbox(w, w.engineState, "ann", "0", false);

    // Unlike a download, a send puts the end off: none was seen right after close(), and the one
    // counted below comes before ClearOutbox returns. That leaves time to save the records of the
    // messages already sent.
    EXPECT_EQ(endsSeen, 0);
    EXPECT_EQ(end.calls, 1);
    EXPECT_EQ(smtp.sends.value(2).result, platform::smtp_code::Cancelled);
    const QStringList lines = platform::readLines(outbox);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("a,0,"));
    EXPECT_TRUE(lines[1].startsWith("b,0,"));
    // The cancelled message keeps its record unchanged, so it still counts as waiting, while the
    // two sent ones are not sent again.
    EXPECT_EQ(lines[2], index[2]);
    EXPECT_EQ(setting("lProfile"), "Default");
}

TEST_F(Shutdown, ASettingsStoreThatCannotBeWrittenStillSavesTheProfileAndEnds) {
    start();
    // Switched off only after the start, so loading runs normally and just the writes at shutdown
    // fail.
    store.writable = false;
    w.close();
    EXPECT_EQ(setting("TabStrip1"), "<none>");
    // The profile goes to files and not to the settings store, so it must be saved although no
    // layout value could be.
    EXPECT_TRUE(QFile::exists(program.file("profiles/Default/Default.prf")));
    EXPECT_EQ(end.calls, 1);
}

TEST_F(Shutdown, BeforeTheSingleInstanceCheckAnotherCopysMarkerStays) {
    store.setValue("Running", "Runpath", "/elsewhere/Default");
    // The timers are not advanced, so this copy has claimed nothing and the marker still belongs
    // to the other one. Clearing it would hide that copy from the next start.
    w.Form_Load();
    w.close();
    EXPECT_EQ(store.value("Running", "Runpath"), "/elsewhere/Default");
    EXPECT_EQ(end.calls, 1);
}

namespace {

// The size stored at shutdown is the window's normal size however it is put away, so the next
// start opens at the size the user gave it.
class WindowGeometry : public Shutdown {
protected:
    void expectStoredSize(int widthPixels, int heightPixels) {
        EXPECT_EQ(setting("frmPrefsForwardsWidth"),
                  QString::number(platform::pixelsToTwips(widthPixels)));
        EXPECT_EQ(setting("frmPrefsForwardsHeight"),
                  QString::number(platform::pixelsToTwips(heightPixels)));
    }
};

} // namespace

TEST_F(WindowGeometry, HideThenShutdownStoresTheShownSize) {
    // With a tray the window is hidden, without one it is minimised; both ways must store the same
    // size.
    for (const bool withTray : {true, false}) {
        SCOPED_TRACE(withTray);
        // Set before the window is made, so the whole start already runs with or without the tray.
        tray.available = withTray;
        auto window = makeWindow();
        window->Form_Load();
        window->resize(800, 509);
        window->Command10_Click();
        window->Command10_Click(); // hiding again keeps the size it was shown at
        ASSERT_TRUE(withTray ? !window->isVisible() : window->isMinimized());
        window->close();
        expectStoredSize(800, 509);
        mainwindow::CloseSplash();
    }
}

TEST_F(WindowGeometry, MinimisedOrMaximisedStoresTheNormalSize) {
    start();
    w.resize(820, 530);
    // The size of a minimised window says nothing about the size the user chose, so the normal
    // size from before has to be stored.
    w.showMinimized();
    w.close();
    expectStoredSize(820, 530);

    auto next = makeWindow();
    next->Form_Load();
    next->resize(760, 480);
    next->showMaximized();
    // If the window were not really maximised, the size check below would pass without testing
    // anything.
    ASSERT_TRUE(next->isMaximized());
    next->close();
    expectStoredSize(760, 480);
}

TEST_F(WindowGeometry, BackFromTheTrayTheStoredSizeFollowsTheWindowAgain) {
    start();
    w.resize(800, 509);
    w.Command10_Click();
    // The same menu entry brings the hidden window back. The size kept when hiding, 800 by 509,
    // must then give way to the later 900 by 600.
    w.mnuIconHide_Click();
    w.resize(900, 600);
    w.close();
    expectStoredSize(900, 600);
}
