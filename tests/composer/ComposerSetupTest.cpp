// Opening the composer from the main window's lists: recipients, subject, account, format,
// attachments and the working copy.
#include "tests/composer/ComposerOpenFixture.h"

using namespace testing_support;

namespace {

class ComposerSetupTest : public ComposerOpenFixture {};

// One opening of the message m1 and what the boxes should hold afterwards. The to and cc texts are
// the lines of the recipients file, and count only when dataFile is true.
struct RecipientCase {
    const char* name;
    const char* mode;
    bool dataFile;
    const char* to;
    const char* cc;
    QList<int> answers; // to the reply-all question
    int questions;      // boxes shown
    const char* wantTo;
    const char* wantCc;
    const char* wantSubject;
};

TEST_F(ComposerSetupTest, RecipientsFollowModeLinesAndAnswers) {
    const RecipientCase cases[] = {
        {"reply, no side file", "reply", false, "", "", {}, 0, "bob@example.com", "", "Re: Hello"},
        {"reply, sender alone",
         "reply",
         true,
         "bob@example.com",
         "",
         {},
         0,
         "bob@example.com",
         "",
         "Re: Hello"},
        {"reply all yes",
         "reply",
         true,
         "me@x.org; ann@x.org",
         "",
         {platform::vbYes},
         1,
         "bob@example.com; me@x.org; ann@x.org",
         "",
         "Re: Hello"},
        {"reply all no",
         "reply",
         true,
         "me@x.org",
         "",
         {platform::vbNo},
         1,
         "bob@example.com",
         "",
         "Re: Hello"},
        {"reply all, sender in To",
         "reply",
         true,
         "BOB@example.com; me@x.org",
         "",
         {platform::vbYes},
         1,
         "BOB@example.com; me@x.org",
         "",
         "Re: Hello"},
        {"reply all, empty To with Cc",
         "reply",
         true,
         "",
         "cc@x.org",
         {platform::vbYes},
         1,
         "bob@example.com; ",
         "cc@x.org",
         "Re: Hello"},
        {"edit takes the lines",
         "edit",
         true,
         "zed@x.org",
         "cc@x.org",
         {},
         0,
         "zed@x.org",
         "cc@x.org",
         "Hello"},
        {"edit, no side file", "edit", false, "", "", {}, 0, "home", "", "Hello"},
        {"forward", "forward", true, "me@x.org", "cc@x.org", {}, 0, "", "", "Fw: Hello"},
    };
    for (const RecipientCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before would otherwise be read in cases that are meant to have
        // none.
        QFile::remove(store::MessageDataFile(profile(), "home", "m1"));
        dialogs.shown.clear();
        dialogs.messageAnswers = c.answers;
        composer.txtCc.setText({});
        // Reset after the box above is emptied, since a change to a box can set the flag and the
        // opening would then ask to save.
        composer.bChanged = false;
        addMessage(store::kMailIn, kReceived);
        if (c.dataFile) writeRecipients("home", "m1", c.to, c.cc, {});
        composer::OpenComposer(w, QString::fromLatin1(c.mode));
        EXPECT_EQ(dialogs.shown.size(), c.questions) << dialogs.messages().join('|').toStdString();
        EXPECT_EQ(composer.txtTo.text(), QString::fromLatin1(c.wantTo));
        EXPECT_EQ(composer.txtCc.text(), QString::fromLatin1(c.wantCc));
        EXPECT_EQ(composer.txtSubject.text(), QString::fromLatin1(c.wantSubject));
        EXPECT_EQ(composer.txtFrom.text(), "home");
        EXPECT_EQ(composer.Services.text(), "home");
        EXPECT_EQ(composer.MessageId, "m1");
        // Only an edit starts with a saved Id, so saving goes back to the same record. Replies and
        // forwards remember their source in MessageId but get a new Id at the first save.
        EXPECT_EQ(composer.MessageIdSaved, QString::fromLatin1(c.mode) == "edit" ? "m1" : "");
        EXPECT_FALSE(composer.bChanged);
        w.ListView2.clear();
    }
}

// A sender listed by its name alone (a bounce, a sender of encoded words) gave no address to
// reply to; one with an address, named or not, is replied to.
TEST_F(ComposerSetupTest, AReplyGoesOnlyToASenderThatGaveAnAddress) {
    const struct {
        const char* from;
        const char* wantTo;
    } cases[] = {
        {"Mail Delivery System", ""},
        {"Zoë Bäcker", ""},
        {"MAILER-DAEMON", ""},
        {"bob@example.com", "bob@example.com"},
        {"Bob <bob@example.com>", "Bob <bob@example.com>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The old text shows that the opening empties the box when the sender has no address,
        // instead of leaving the last recipient in it.
        composer.txtTo.setText(QStringLiteral("left over"));
        composer.bChanged = false;
        store::MessageRecord record = *store::MessageRecord::parse(kReceived);
        // The sender is set on the parsed record and written out again by line(), so the record
        // does any encoding the index line needs.
        record.setText(store::RecordField::From, QString::fromUtf8(c.from));
        addMessage(store::kMailIn, record.line());
        w.ReplyToMessage();
        EXPECT_EQ(composer.txtTo.text(), QString::fromUtf8(c.wantTo));
        EXPECT_EQ(composer.txtSubject.text(), "Re: Hello");
        w.ListView2.clear();
    }
}

TEST_F(ComposerSetupTest, WorkingCopyTakesTheFirstFreeNumber) {
    // With 0 and 1 taken, the working copy has to become temp2.htm, and the two existing files are
    // not reused.
    write(program.path() + "/temp0.htm", "x");
    write(program.path() + "/temp1.htm", "x");
    addMessage(store::kMailIn, kReceived);
    w.ReplyToMessage();
    EXPECT_EQ(editor.path, program.path() + "/temp2.htm");
    // The editor is given a copy of the stored page, so typing does not alter the received message
    // itself.
    EXPECT_EQ(read(program.path() + "/temp2.htm"), "<p>body</p>");
    EXPECT_TRUE(composer.isVisible());
}

TEST_F(ComposerSetupTest, NothingOpensWithoutTabRowOrPage) {
    addMessage(store::kMailIn, kReceived);
    // Three reasons not to open are tried in turn: a tab without messages, a list with no row
    // selected, and a row whose page does not exist.
    showTab("Filters");
    w.ReplyToMessage();
    showTab(store::kMailIn);
    w.ListView2.setSelectedItem(nullptr);
    w.ForwardMessage();
    w.ListView2.clear();
    // Passing false keeps the page from being written, so the row can be selected but there is
    // nothing to copy.
    addMessage(store::kMailIn, QString(kReceived).replace("m1,", "gone,"), false);
    w.EditMessage();
    EXPECT_FALSE(composer.isVisible());
    EXPECT_TRUE(editor.loads.isEmpty());
    // The refusal comes before any working copy is left behind in the program folder.
    EXPECT_FALSE(QFile::exists(program.path() + "/temp0.htm"));
}

TEST_F(ComposerSetupTest, AttachmentsAskedExceptForDraftsAndOnlyExistingFilesTaken) {
    QString draft = kDraft;
    draft.replace(",,8500", ",a.pdf; lost.doc,8500");
    addMessage(store::kMailOut, draft);
    // An attachment is stored under the message Id followed by its title, so a.pdf of d1 is
    // d1a.pdf. No file is written for lost.doc, which is why it is missing from the box.
    write(profile() + "home/d1a.pdf", "pdf");
    w.EditMessage();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(composer.txtAttach.text(), "a.pdf");
    // The box shows titles, while the tag keeps the full path of the stored file.
    EXPECT_EQ(composer.txtAttachTag, profile() + "home/d1a.pdf");

    QString received = kReceived;
    received.replace(",,8500", ",a.pdf,8500");
    write(profile() + "home/m1a.pdf", "pdf");
    composer.txtAttach.setText({});
    composer.bChanged = false;
    addMessage(store::kMailIn, received);
    // Unlike the draft above, a received message brings up the question, and No leaves the box
    // empty.
    dialogs.messageAnswers = {platform::vbNo};
    w.ReplyToMessage();
    EXPECT_EQ(dialogs.messages(), QStringList{"Include Attachments?"});
    EXPECT_EQ(composer.txtAttach.text(), "");
}

// Declining the attachments leaves the others behind, never the pictures the page shows.
TEST_F(ComposerSetupTest, ThePicturesOfThePageComeAlongWhateverTheAnswer) {
    // Three kinds of attachment: a picture the page shows, an ordinary file, and a picture whose
    // file is not on the disk.
    QString received = kReceived;
    received.replace(",,8500", ",logo.png; a.pdf; gone.gif,8500");
    for (const char* name : {"m1logo.png", "m1a.pdf"})
        write(profile() + "home/" + name, "bytes");
    // Each header line pairs a content id with a title, which is how cid:logo@x in the page leads
    // to logo.png.
    write(store::MessageDataFile(profile(), "home", "m1"),
          "--- ATTACHMENT HEADERS ---\r\nlogo@x,logo.png\r\npdf@x,a.pdf\r\ngone@x,gone.gif\r\n"
          "--- END ATTACHMENT HEADERS ---\r\n");
    // The page is left out here because the next line writes one that refers to the pictures.
    addMessage(store::kMailIn, received, false);
    write(profile() + "home/m1.htm", "<p><img src=\"cid:logo@x\"><img src=\"cid:gone@x\"></p>");
    const struct {
        int answer;
        const char* taken;
        // The number of content ids kept, one for each attachment taken. With Yes it is 2, because
        // a.pdf has an id as well.
        int pictures;
    } cases[] = {{platform::vbNo, "logo.png", 1}, {platform::vbYes, "logo.png; a.pdf", 2}};
    for (const auto& c : cases) {
        composer.bChanged = false;
        dialogs.messageAnswers = {c.answer};
        w.ForwardMessage();
        // The box is not emptied between the cases, so an exact match also shows that each opening
        // starts its list afresh.
        EXPECT_EQ(composer.txtAttach.text(), c.taken);
        EXPECT_EQ(composer.AttachContentIds.size(), c.pictures);
        EXPECT_EQ(composer.PicturePath("logo@x"), profile() + "home/m1logo.png");
        // The page still refers to gone@x, but with no file behind it the path comes back empty.
        EXPECT_EQ(composer.PicturePath("gone@x"), "");
    }
}

TEST_F(ComposerSetupTest, AccountListSelectsTheMessageAccountOrTheFirst) {
    QString other = kReceived;
    // Replaces both places where the line says home, the To field and the account at the end.
    other.replace(",home", ",work");
    write(profile() + "work/m1.htm", "x");
    addMessage(store::kMailIn, other);
    w.ReplyToMessage();
    EXPECT_EQ(composer.Services.listCount(), 2);
    EXPECT_EQ(composer.Services.text(), "work");

    composer.bChanged = false;
    // The folder and its page exist, but "old" has no row in the mailbox list, as with an account
    // that is no longer set up.
    QDir().mkpath(profile() + "old");
    write(profile() + "old/m1.htm", "x");
    QString gone = kReceived;
    gone.replace(",home", ",old");
    addMessage(store::kMailIn, gone);
    w.ReplyToMessage();
    // Still two entries after a second opening, so the list is refilled and not added to.
    EXPECT_EQ(composer.Services.listCount(), 2);
    // With no entry for "old" the first account is selected, while the From box keeps the name
    // from the message.
    EXPECT_EQ(composer.Services.text(), "home");
    EXPECT_EQ(composer.txtFrom.text(), "old");
}

TEST_F(ComposerSetupTest, ReopeningWithChangesAsksFirstAndCancelKeepsTheMessage) {
    addMessage(store::kMailIn, kReceived);
    w.ReplyToMessage();
    composer.txtTo.setText("typed@x.org");
    // Everything below depends on typing having set the flag; without it the opening would ask
    // nothing.
    ASSERT_TRUE(composer.bChanged);
    dialogs.messageAnswers = {platform::vbCancel};
    w.ForwardMessage();
    EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to this message?"});
    // Cancel has to stop the opening before any box is filled, so the recipient, the subject and
    // the flag are all as they were.
    EXPECT_EQ(composer.txtTo.text(), "typed@x.org");
    EXPECT_EQ(composer.txtSubject.text(), "Re: Hello");
    EXPECT_TRUE(composer.bChanged);

    // No drops the reply, and the same command then goes through and opens the forward with the
    // flag cleared.
    dialogs.messageAnswers = {platform::vbNo};
    w.ForwardMessage();
    EXPECT_EQ(composer.txtSubject.text(), "Fw: Hello");
    EXPECT_FALSE(composer.bChanged);
}

TEST_F(ComposerSetupTest, LineBreaksOfReceivedHeadersNeverReachTheBoxes) {
    // An index line cannot hold a real line break, so CR and LF are written as %0D%0A. They are
    // decoded when the record is read and then removed, which joins the text on either side: "Hi"
    // and "there" become "Hithere".
    addMessage(store::kMailIn, QString(kReceived)
                                   .replace("bob@example.com", "bob@example.com%0D%0Aevil")
                                   .replace("Hello", "Hi%0D%0Athere"));
    w.ReplyToMessage();
    EXPECT_EQ(composer.txtTo.text(), "bob@example.comevil");
    EXPECT_EQ(composer.txtSubject.text(), "Re: Hithere");
}

} // namespace
