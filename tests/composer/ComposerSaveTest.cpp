// Saving from the composer: the files, the record, the index, the commands and the close.
#include "store/DayNumber.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/support/FaultyFileSystem.h"

using namespace testing_support;

namespace {

// Tests call SaveMessage with a status, 9 or 5, when they look at what is stored, and go through
// the menu commands or close() when the window or the message boxes matter.
class ComposerSaveTest : public ComposerOpenFixture {
protected:
    // A reply to the received message m1, opened and ready to save.
    void reply() {
        addMessage(store::kMailIn, kReceived);
        w.ReplyToMessage();
        // The pound sign is outside ASCII, so the stored page shows whether it was turned into a
        // character reference.
        editor.html = QStringLiteral("<p>\u00a3 5</p>");
    }
    QStringList indexLines() const { return platform::readLines(index()); }
};

TEST_F(ComposerSaveTest, SavedFilesAndRecordHoldExactBytes) {
    reply();
    composer.txtCc.setText("c@x.org, d@x.org");
    composer.txtSubject.setText("Re: Hello, again");
    // The name m1 is taken by the source's own page, so a number is appended to it: m1 becomes
    // m11.
    EXPECT_EQ(composer.SaveMessage(9), QString("m11"));
    EXPECT_EQ(read(profile() + "home/m11.htm"), "<p>&#163; 5</p>\r\n");
    EXPECT_EQ(read(profile() + "home/m11.hre"),
              "--- ATTACHMENT HEADERS ---\r\n--- END ATTACHMENT HEADERS ---\r\n"
              "--- MESSAGE RECIPRIENTS ---\r\nbob@example.com\r\nc@x.org, d@x.org\r\n\r\n"
              "--- END MESSAGE RECIPRIENTS ---\r\n");
    // A comma separates the fields of an index line, so commas inside Cc and the subject are
    // stored as %2C.
    EXPECT_EQ(read(index()), "m11,9,bob@example.com,home,home,c@x.org%2C d@x.org,,html,"
                             "Re: Hello%2C again,14/03/2026,," +
                                 QByteArray::number(store::DayNumber(QDate(2026, 3, 14))) +
                                 ",home\r\n");
    EXPECT_EQ(w.ListView1.count(), 1);
}

TEST_F(ComposerSaveTest, NewIdSkipsTakenPagesAndMailOutIds) {
    // With m1 and m11 both taken, the next number gives m12.
    write(profile() + "home/m11.htm", "x");
    reply();
    EXPECT_EQ(composer.SaveMessage(9), QString("m12"));

    // Through another account the page name is free, but Mail Out already holds m1.
    QString outbox = kDraft;
    outbox.replace("d1,5", "m1,9");
    write(index(), platform::encodeLine(outbox));
    write(profile() + "home/m1.htm", "x");
    addMessage(store::kMailOut, outbox);
    // Clearing the flag lets the next command open its message without the question about unsaved
    // changes.
    composer.bChanged = false;
    w.ForwardMessage();
    editor.html = "<p>fw</p>";
    // Index 1 is the account "work", whose folder holds no m1 page; only the Mail Out record stops
    // the name from being used again.
    composer.Services.setListIndex(1);
    EXPECT_EQ(composer.SaveMessage(9), QString("m11"));
}

TEST_F(ComposerSaveTest, EditReplacesItsOwnLineInPlaceAndDropsShortLines) {
    // This line has the Id d1 as well but belongs to "work", so a save that matched by Id alone
    // would touch the wrong message.
    const QString other = QStringLiteral("d1,9,x,work,work,,,html,Other,01/03/2026,,8500,work");
    write(index(), platform::encodeLines({"short,1,2,3,4,5,6,7,8", kDraft, other}));
    addMessage(store::kMailOut, kDraft);
    writeRecipients("home", "d1", "carol@example.com", "", "");
    w.EditMessage();
    editor.html = "<p>edited</p>";
    showTab(store::kMailOut);
    composer.mnuFileSave_Click();
    const QStringList lines = indexLines();
    // The first line had 9 fields where a full record has 13, and the rewrite left it out. The
    // edited record stays ahead of the other one instead of moving to the end.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("d1,9,carol@example.com,home,home,,,html,Plan,14/03/2026"));
    EXPECT_EQ(lines[1], other);
    EXPECT_FALSE(composer.isVisible());
}

TEST_F(ComposerSaveTest, TextMessageRewritesItsTextAtEverySave) {
    addMessage(store::kMailOut, kDraft);
    w.EditMessage();
    composer.FormatDisplay(2);
    editor.text = "first";
    composer.SaveMessage(5);
    editor.text = "second";
    composer.SaveMessage(5);
    // A text message is kept as both a .txt and an .htm file, and the second save has to replace
    // the contents of both.
    EXPECT_EQ(read(profile() + "home/d1.txt"), "second\r\n");
    EXPECT_TRUE(read(profile() + "home/d1.htm").contains("second"));
    EXPECT_TRUE(indexLines().last().contains(",text,"));
}

TEST_F(ComposerSaveTest, AttachmentTitlesAreCleanedAndMatchWholeNames) {
    TempFolder disk;
    // One title is the beginning of another, so finding a file by part of its name could store the
    // wrong contents under a.pdf.
    write(disk.path() + "/a.pdf.exe", "exe");
    write(disk.path() + "/a.pdf", "pdf");
    write(disk.path() + "/a,b.pdf", "ab");
    reply();
    dialogs.textAnswers = {disk.path() + "/a.pdf.exe", disk.path() + "/a.pdf",
                           disk.path() + "/a,b.pdf"};
    for (int i = 0; i < 3; ++i)
        composer.mnuInsertAttach_Click();
    // The box still shows the comma of a,b.pdf; it is dropped only from the stored file name and
    // the record.
    EXPECT_EQ(composer.txtAttach.text(), "a.pdf.exe; a.pdf; a,b.pdf");
    EXPECT_TRUE(composer.bChanged);
    composer.SaveMessage(9);
    EXPECT_EQ(read(profile() + "home/m11a.pdf"), "pdf");
    EXPECT_EQ(read(profile() + "home/m11a.pdf.exe"), "exe");
    EXPECT_EQ(read(profile() + "home/m11ab.pdf"), "ab");
    const auto record = store::MessageRecord::parse(indexLines().last());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->Extra.isEmpty());
    EXPECT_EQ(record->Attachments, "a.pdf.exe; a.pdf; ab.pdf");
}

TEST_F(ComposerSaveTest, DataFileKeepsItsLinesWhenHeadersHoldLineBreaks) {
    reply();
    composer.txtTo.setText("x@y.org\r\nBcc: z@y.org");
    composer.SaveMessage(9);
    const QStringList lines = platform::readLines(profile() + "home/m11.hre");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[3], "x@y.orgBcc: z@y.org");
}

TEST_F(ComposerSaveTest, NoAccountRefusesTheSaveAndKeepsTheWindow) {
    reply();
    composer.Services.clear();
    composer.txtTo.setText("changed");
    composer.mnuFileSave_Click();
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(index()));
    EXPECT_TRUE(composer.isVisible());
    // The flag stays set, so a later close still asks about the changes.
    EXPECT_TRUE(composer.bChanged);
}

TEST_F(ComposerSaveTest, FailedIndexRewriteKeepsTheWindowOpen) {
    write(index(), platform::encodeLine(kDraft));
    addMessage(store::kMailOut, kDraft);
    w.EditMessage();
    editor.html = "<p>x</p>";
    composer.txtTo.setText("changed");
    FaultyFileSystem faulty;
    // The new index reaches its place by a rename, so failing that step leaves the old file
    // complete, as the last check confirms.
    faulty.failOn(FsOp::Rename, QStringLiteral(".mhe"));
    platform::ScopedService<platform::FileSystem> installed{faulty};
    composer.mnuSaveDrafts_Click();
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(composer.isVisible());
    EXPECT_TRUE(composer.bChanged);
    EXPECT_EQ(indexLines(), QStringList{kDraft});
}

// A record whose page was never written would list a message that cannot be opened or sent.
TEST_F(ComposerSaveTest, AFailedPageWriteListsNothingAndKeepsTheWindowOpen) {
    reply();
    composer.txtTo.setText("changed");
    FaultyFileSystem faulty;
    // The path fragment matches the page of the new Id m11, so the save fails before a record is
    // listed.
    faulty.failOn(FsOp::Write, QStringLiteral("/home/m11"));
    platform::ScopedService<platform::FileSystem> installed{faulty};
    composer.mnuSaveDrafts_Click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"The message could not be written to its mailbox's folder. It is still "
                          "open: please try again."});
    EXPECT_TRUE(composer.isVisible());
    EXPECT_TRUE(composer.bChanged);
    EXPECT_FALSE(QFile::exists(index()));
    EXPECT_EQ(w.ListView1.count(), 0);
}

TEST_F(ComposerSaveTest, CloseQuestionAnswers) {
    // Yes comes last because it stores m11.htm, and a further reply in the same folder would then
    // get the Id m12.
    for (int answer : {platform::vbCancel, platform::vbNo, platform::vbYes}) {
        SCOPED_TRACE(answer);
        QFile::remove(index());
        dialogs.shown.clear();
        w.ListView2.clear();
        reply();
        composer.txtTo.setText("changed");
        dialogs.messageAnswers = {answer};
        composer.close();
        EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to this message?"});
        EXPECT_EQ(composer.isVisible(), answer == platform::vbCancel);
        EXPECT_EQ(QFile::exists(index()), answer == platform::vbYes);
        if (answer == platform::vbYes) {
            EXPECT_TRUE(indexLines().first().startsWith("m11,5,"));
        }
        // Closing removes the working copy whether the changes were saved or dropped; after Cancel
        // the message is still being edited and needs it.
        if (answer != platform::vbCancel) {
            EXPECT_FALSE(QFile::exists(program.path() + "/temp0.htm"));
        }
        // After Cancel the window is still open with changes, so the flag is cleared to let it
        // close without asking again.
        composer.bChanged = false;
        composer.close();
    }
}

TEST_F(ComposerSaveTest, ForwardThroughAnotherAccountLeavesTheSourceLineAlone) {
    QString outbox = kDraft;
    outbox.replace("d1,5", "m1,9");
    write(index(), platform::encodeLine(outbox));
    write(profile() + "home/m1.htm", "x");
    addMessage(store::kMailOut, outbox);
    w.ForwardMessage();
    editor.html = "<p>fw</p>";
    composer.Services.setListIndex(1);
    composer.txtTo.setText("new@x.org");
    ASSERT_EQ(composer.SaveMessage(5), QString("m11"));
    composer.txtTo.setText("again@x.org");
    // The second save must find the record made by the first, m11, and replace it. Adding another
    // would give three lines, and matching the source's m1 would overwrite the message being
    // forwarded.
    composer.SaveMessage(5);
    const QStringList lines = indexLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], outbox);
    EXPECT_TRUE(lines[1].startsWith("m11,5,again@x.org,"));
}

} // namespace
