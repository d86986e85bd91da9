// The message previews, the lists' events and the header viewer: the decisions on their own,
// then in the main window on the offscreen platform with real pages.
#include "mainwindow/MessagePreview.h"
#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "mainwindow/frmViewHeaders.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "store/MessagePaths.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeBrowserView.h"
#include "tests/support/FakeSessionPickup.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace testing_support;
using namespace mainwindow;
using platform::controls::CheckBox;
using platform::controls::ListItem;
using platform::controls::ListView;

namespace {

constexpr int kMailInTab = 6;
constexpr int kMailOutTab = 7;

// storeMessage files its messages under this mailbox and addRow puts the same name on its rows.
// The two must agree, because the window works out a message's paths from the mailbox and the id
// on the clicked row.
const QString kMailbox = QStringLiteral("anna@example.test");

// The parent folder is made first, since opening a QFile for writing creates the file but not its
// folder. A failed open ends this helper only: the failure is recorded and the calling test runs
// on. The file is closed, and so flushed, when it goes out of scope, before the caller reads it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// `lines` has to bring its own line ends. Without a final CRLF the end marker would stick to the
// last line instead of starting one of its own. An example is "--- X ---", then "a,b", then "---
// END X ---".
QByteArray section(const char* name, const QByteArray& lines) {
    return QByteArray("--- ") + name + " ---\r\n" + lines + "--- END " + name + " ---\r\n";
}

// A message with an inline image, stored by the pickup's storing step: where its page and its
// image landed, and the record it was listed by.
struct StoredMessage {
    PreviewMessage message;
    QString page;
    QString imagePath;
    store::MessageRecord record;
};

// The inline-image fixture with the sender's display name `from` and the subject `subject`,
// received under the unique id `uid` and stored through `host` (whose profile folder holds it).
StoredMessage storeMessage(engine::EngineHost& host, const QString& uid, const QByteArray& from,
                           const QByteArray& subject) {
    QByteArray raw = readBytes(fixturePath("mime/inline-image.eml"));
    raw.replace("From: Dora <", "From: " + from + " <");
    raw.replace("Subject: Logo", "Subject: " + subject);
    const QString folder = host.profileFolder();
    // The id comes from the storing step, not from `uid`, and the paths and the index lookup below
    // are built on it. An empty id is reported without stopping, so the checks after it report
    // too.
    const QString id = storeAsPickedUp(host, kMailbox, raw, uid, folder + "/work");
    EXPECT_FALSE(id.isEmpty()) << uid.toStdString();
    StoredMessage stored{{kMailbox, id}, store::MessageBodyFile(folder, kMailbox, id), {}, {}};
    // The record is read back from the inbox index on disk. Tests may store several messages in
    // one profile, so the line is picked by id and not by position.
    const QStringList index =
        platform::readLines(core::ProfileFiles{folder, core::ProfileName()}.InboxIndex());
    for (const QString& line : index)
        if (const auto record = store::MessageRecord::parse(line); record && record->Id == id)
            stored.record = *record;
    const QStringList names = stored.record.attachmentNames();
    EXPECT_EQ(names.size(), 1);
    // Asking an empty list for its first name is not allowed, and the size check above does not
    // stop the function. With no name the path stays empty.
    if (!names.isEmpty())
        stored.imagePath = store::StoredAttachmentFile(folder, kMailbox, id, names.first());
    EXPECT_TRUE(QFile::exists(stored.imagePath)) << stored.imagePath.toStdString();
    return stored;
}

// ---- The decisions, without a window

TEST(MessagePreview, ToolbarButtonsFollowTheKindOfRow) {
    using B = PreviewButton;
    // One row of the list as the toolbar sees it: whether there is one, its state text, its
    // attachment names and the buttons wanted for it.
    struct Case {
        const char* name;
        bool hasRow;
        QString text;
        QString attachments;
        QList<B> expected;
    };
    // A draft turns buttons 4 and 5 off and 6 on, and the received and deleted rows do the
    // reverse. Button 7 goes by the attachments alone: on for "a.txt" and "x", off for the empty
    // text of the received row. With no row all five are off.
    const Case cases[] = {
        {"draft",
         true,
         " (drafts)",
         "a.txt",
         {B{3, true, true}, B{4, false, false}, B{5, false, false}, B{6, true, true},
          B{7, true, {}}}},
        {"received",
         true,
         " Read",
         "",
         {B{3, true, {}}, B{4, true, true}, B{5, true, true}, B{6, false, false}, B{7, false, {}}}},
        {"deleted",
         true,
         " Deleted",
         "x",
         {B{3, true, {}}, B{4, true, true}, B{5, true, true}, B{6, false, false}, B{7, true, {}}}},
        {"no row",
         false,
         "",
         "",
         {B{3, false, {}}, B{4, false, {}}, B{5, false, {}}, B{6, false, {}}, B{7, false, {}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewToolbar(c.hasRow, c.text, c.attachments), c.expected) << c.name;
}

TEST(MessagePreview, DetailsBlockShowsEveryWordAsTextAndAddressesAsLinks) {
    // The line is cut at spaces and each word is escaped by itself, so an "&amp;" in the header
    // becomes "&amp;amp;" and reads unchanged on the page. The word holding an @ becomes the link
    // with its angle brackets included. The empty second line leaves no trace, while the double
    // space in "x  y" is kept.
    const QString block = DetailsBlock({"From: \"'><script>&amp; <a@b.test>", "", "x  y"});
    EXPECT_EQ(block, "-- Original Message --<br>From: &quot;&#39;&gt;&lt;script&gt;&amp;amp; "
                     "<A HREF='mailto:&lt;a@b.test&gt;'>&lt;a@b.test&gt;</A> <BR>\r\nx  y "
                     "<BR>\r\n&nbsp;<BR>");
    EXPECT_EQ(DetailsBlock({"To: me@here.test"}),
              "-- Original Message --<br>To: <A HREF='mailto:me@here.test'>me@here.test</A> "
              "<BR>\r\n&nbsp;<BR>");
    // A quote inside an address cannot leave the attribute.
    EXPECT_FALSE(DetailsBlock({"x'onmouseover='a@b.test"}).contains("'onmouseover"));
    // Nothing but empty lines gives no block at all, not even the heading.
    EXPECT_TRUE(DetailsBlock({""}).isEmpty());
}

TEST(MessagePreview, DecorationPointsInlineImagesAtStoredFilesAndAddsTheDetails) {
    TempFolder profile;
    RecordingEngineHost host;
    host.profileDir = profile.path();
    // The subject already contains an entity, which shows below that the stored text is escaped
    // once more and not taken for markup.
    const StoredMessage stored = storeMessage(host, "m1", "Anna", "&amp; m1");
    FakeBrowserView page;
    // The first source is the content id of the fixture's image and is swapped for the stored
    // file's path. The second belongs to no attachment of the message and has to come through as
    // it was.
    page.images = {"cid:logo123@example.org", "cid:other"};
    DecoratePreview(page, profile.path(), stored.message, true);
    EXPECT_EQ(page.images, QStringList({stored.imagePath, "cid:other"}));
    // Fatal, because the next two lines index the first insertion.
    ASSERT_EQ(page.insertedHtml.size(), 1);
    EXPECT_TRUE(page.insertedHtml[0].startsWith("-- Original Message --<br>Date: "));
    EXPECT_TRUE(page.insertedHtml[0].contains("Subject: &amp;amp; m1"));

    // With the last argument false the details are left out and nothing is inserted into the page.
    FakeBrowserView plain;
    plain.images = {"cid:logo123@example.org"};
    DecoratePreview(plain, profile.path(), stored.message, false);
    EXPECT_TRUE(plain.insertedHtml.isEmpty());
    // A message without a side file changes nothing.
    FakeBrowserView missing;
    missing.images = {"cid:logo123@example.org"};
    DecoratePreview(missing, profile.path(), {kMailbox, "gone"}, true);
    EXPECT_EQ(missing.images, QStringList({"cid:logo123@example.org"}));
    EXPECT_TRUE(missing.insertedHtml.isEmpty());
}

TEST(AttachmentMenu, ItemsKeepTheirMessageAndTellMissingFiles) {
    TempFolder profile;
    const PreviewMessage message{"box", "id7"};
    // Only a.pdf is written, so b.doc is the one shown as deleted. The 1500 bytes are listed as 2
    // KB, where cutting off the fraction would give 1.
    writeFile(store::StoredAttachmentFile(profile.path(), "box", "id7", "a.pdf"),
              QByteArray(1500, 'x'));
    // The blank name between the two semicolons makes no entry. The separator and "Save
    // Attachments" follow the names, and they carry the message as well, so an entry still knows
    // its message after the selection has moved on.
    const QList<AttachmentMenuEntry> menu =
        AttachmentMenu(profile.path(), message, "a.pdf; ; b.doc");
    using E = AttachmentMenuEntry;
    EXPECT_EQ(menu, (QList<E>{{E::Attachment, " a.pdf (2 KB)", "a.pdf", message, true},
                              {E::Attachment, " b.doc (DELETED)", "b.doc", message, false},
                              {E::Separator, "-", {}, message, false},
                              {E::SaveAll, "Save Attachments", {}, message, false}}));
}

TEST(MessageListInteraction, HeaderIconsAlternateOnOneColumnAndMoveToAnother) {
    QList<int> icons(7, 0);
    // Headers count from 1 and icons from 0. The first click on header 3 sets icon 2 to 1, the
    // second turns it to 2, and the click on header 4 clears it and starts icon 3 at 1.
    const int clicks[] = {3, 3, 4};
    const QList<int> expected[] = {
        {0, 0, 1, 0, 0, 0, 0}, {0, 0, 2, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const ColumnSort sort = ColumnClickSort(icons, clicks[i], "To", true);
        EXPECT_EQ(sort.icons, expected[i]) << "click " << i;
        EXPECT_EQ(sort.sortKey, clicks[i] - 1);
        // The next click has to see the icons this one left, since the change from 1 to 2 depends
        // on them.
        icons = sort.icons;
    }
    // Headers 1 and 2 keep theirs; Mail In's "Date" sorts by the arrival key to its right.
    EXPECT_EQ(ColumnClickSort({5, 6, 1}, 1, "", true).icons, QList<int>({5, 6, 0}));
    // The caption "Date" together with the last argument decides this. For Mail In the key is 6,
    // one to the right of the usual 5, and for Mail Out the same header keeps 5.
    EXPECT_EQ(ColumnClickSort(icons, 6, "Date", true).sortKey, 6);
    EXPECT_EQ(ColumnClickSort(icons, 6, "Date", false).sortKey, 5);
}

TEST(MessageListInteraction, MessageMenuStatesByListAndRow) {
    struct Case {
        bool mailOut;
        QString text;
        bool dataFile;
        MessageMenuStates expected;
    };
    // The text " (drafts)" stands in both lists, but only in Mail Out does it turn the first state
    // on and the next two off. The last state repeats `dataFile` in all three rows.
    const Case cases[] = {
        {true, " (drafts)", true, {true, false, false, true}},
        {true, " Sent", true, {false, true, true, true}},
        {false, " (drafts)", false, {false, true, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageMenu(c.mailOut, c.text, c.dataFile), c.expected) << c.text.toStdString();
}

// ---- In the window

class MessagePreviewWindow : public MainWindowFixture {
protected:
    // The profile name is set both in core and in the window's caption, so that stored files and
    // the window's lookups meet in one folder. Preview starts switched on; a test that wants it
    // off unchecks it.
    MessagePreviewWindow() {
        core::setProfileName("P");
        w.lProfile.setCaption("P");
        folder = core::ProfileFolder("P");
        w.PViewMessage[0].setValue(CheckBox::Checked);
        w.TabStrip1.select(kMailInTab);
    }
    // The profile name outlives the window, so it is put back to keep "P" out of the tests that
    // run afterwards.
    ~MessagePreviewWindow() override { core::setProfileName("Default"); }

    // Lays out a row the way the window reads it: the message id in the row's tag, the attachment
    // names in sub-item 1 and the mailbox in the tag of sub-item 2.
    ListItem* addRow(ListView& list, const QString& text, const QString& id,
                     const QString& attachments = {}) {
        ListItem* row = list.add(text);
        row->setTag(id);
        row->setSubItem(1, attachments);
        row->setSubItemTag(2, kMailbox);
        return row;
    }
    // The Mail In row the storing step added for a message.
    ListItem* rowOf(const StoredMessage& stored) {
        // List items count from 1, so the loop runs up to and including the count.
        for (int i = 1; i <= w.ListView2.count(); ++i)
            if (w.ListView2.item(i)->tag() == stored.message.id) return w.ListView2.item(i);
        ADD_FAILURE() << "no row for " << stored.message.id.toStdString();
        // A missing row is recorded as a failure, and a substitute is added so that callers still
        // get a row they can use.
        return addRow(w.ListView2, " Read", stored.message.id, stored.record.Attachments);
    }
    QString folder;
};

TEST_F(MessagePreviewWindow, APreviewedPageShowsItsImageFileAndEscapedDetails) {
    // The sender is a quoted name with an escaped quote inside. The page has to show it unquoted,
    // with the markup characters as plain text.
    const StoredMessage stored = storeMessage(w, "m1", "\"\\\"'><script>&amp;\"", "Logo");
    w.PViewDetails[0].setValue(CheckBox::Checked);
    // The spy is set up before the click so that a signal sent during the click is counted too.
    QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
    w.ListView2_ItemClick(rowOf(stored));
    // wait() looks for a further signal, so a page that has already finished must be caught by the
    // count, or the test would sit out the whole time limit.
    ASSERT_TRUE(done.count() > 0 || done.wait(kBackstopMs));
    EXPECT_EQ(w.Viewer2->locationUrl(), stored.page);
    EXPECT_TRUE(w.Viewer2->bodyText().startsWith("-- Original Message --"));
    EXPECT_TRUE(w.Viewer2->bodyText().contains("From: \"'><script>&amp; "));
    EXPECT_EQ(w.Viewer2->imageSource(0), stored.imagePath);
    EXPECT_FALSE(w.Viewer2->silent());
}

TEST_F(MessagePreviewWindow, TheNavigatedMessageIsDecoratedWhateverIsSelectedByThen) {
    const StoredMessage a = storeMessage(w, "A", "Anna", "Logo A");
    const StoredMessage b = storeMessage(w, "B", "Bert", "Logo B");
    w.PViewDetails[0].setValue(CheckBox::Checked);
    ListItem* rowA = rowOf(a);
    ListItem* rowB = rowOf(b);
    QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
    w.ListView2.setSelectedItem(rowA);
    w.ListView2_ItemClick(rowA);
    // This only moves the selection and starts no second load. The details are added once page A
    // is complete, so code that asked for the selected row then would write "Subject: Logo B" into
    // A's page.
    w.ListView2.setSelectedItem(rowB);
    ASSERT_TRUE(done.count() > 0 || done.wait(kBackstopMs));
    EXPECT_TRUE(w.Viewer2->bodyText().contains("Subject: Logo A"));
    EXPECT_EQ(w.Viewer2->imageSource(0), a.imagePath);
}

TEST_F(MessagePreviewWindow, WithThePreviewOffNothingLoadsButButtonsAndMenuAreSet) {
    w.PViewMessage[0].setValue(CheckBox::Unchecked);
    const StoredMessage stored = storeMessage(w, "m1", "Anna", "Logo");
    const QString image = stored.record.Attachments;
    // The row is made by hand rather than taken from rowOf, so that it can name a second
    // attachment that has no file.
    w.ListView2_ItemClick(addRow(w.ListView2, " Read", stored.message.id, image + "; gone.txt"));
    EXPECT_TRUE(w.Viewer2->locationUrl().isEmpty());
    EXPECT_TRUE(w.Viewer1->locationUrl().isEmpty());
    EXPECT_EQ(w.Toolbar1.button(7)->caption(), w.Toolbar1.button(7)->tag());
    EXPECT_TRUE(w.Toolbar1.button(4)->enabled());
    // Two attachments, the separator and "Save Attachments" make indexes 0 to 3. The entries kept
    // beside the menu use the same indexes.
    ASSERT_EQ(w.mnuAttachmentsTop.indexes(), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(w.mnuAttachmentsTop[0].caption(), " " + image + " (1 KB)");
    EXPECT_EQ(w.mnuAttachmentsTop[1].caption(), " gone.txt (DELETED)");
    EXPECT_EQ(w.mnuAttachmentsTop[3].caption(), "Save Attachments");
    EXPECT_EQ(w.AttachmentEntries[1].message, stored.message);
    // A row without attachments disables the button and leaves the menu as it was.
    w.ListView2_ItemClick(addRow(w.ListView2, " Read", "m2"));
    EXPECT_FALSE(w.Toolbar1.button(7)->enabled());
    EXPECT_EQ(w.mnuAttachmentsTop.count(), 4);
}

TEST_F(MessagePreviewWindow, AMissingPageShowsTheDeletedPageAndTheWelcomePageIsNotDecorated) {
    w.PViewDetails[0].setValue(CheckBox::Checked);
    QSignalSpy done(w.Viewer2, &platform::BrowserView::documentComplete);
    w.ListView2_ItemClick(addRow(w.ListView2, " Read", "gone"));
    // No such message was stored. The address expected below is the deleted page with this path,
    // encoded, as its query.
    const QString body = store::MessageBodyFile(folder, kMailbox, "gone");
    EXPECT_EQ(w.Viewer2->locationUrl(),
              core::programFolder() + "/deleted.htm?" + core::UrlEncode(body, false));
    writeFile(program.path() + "/welcome.htm", "<html><body>Welcome</body></html>");
    w.Viewer2->navigate(program.path() + "/welcome.htm");
    ASSERT_TRUE(done.count() > 0 || done.wait(kBackstopMs));
    // The details option is on, yet the text is the welcome page's alone, because that page
    // belongs to no message.
    EXPECT_EQ(w.Viewer2->bodyText().trimmed(), "Welcome");
    EXPECT_TRUE(w.Viewer2->silent());
}

TEST_F(MessagePreviewWindow, MailInDateSortsByArrivalAndMailOutDateByText) {
    for (ListView* list : {&w.ListView2, &w.ListView1}) {
        // The values are picked so that each way of sorting gives another order. The keys as
        // numbers run 9, 10, 100, which is id0, id1, id2, while as text 9 would come last. The
        // dates as text give id0, id2, id1, and in calendar order id2, id1, id0.
        const char* dates[] = {"01/03/2026", "28/02/2026", "15/01/2026"};
        const char* keys[] = {"9", "10", "100"};
        for (int i = 0; i < 3; ++i) {
            ListItem* row = addRow(*list, " Read", QString("id%1").arg(i));
            row->setSubItem(5, dates[i]);
            row->setSubItem(6, keys[i]);
        }
        list->setSortAscending(false); // the click flips it to ascending
    }
    w.ListView2_ColumnClick(6);
    w.ListView1_ColumnClick(6);
    auto ids = [](const ListView& list) {
        QStringList out;
        for (int i = 1; i <= list.count(); ++i)
            out.append(list.item(i)->tag());
        return out;
    };
    EXPECT_EQ(ids(w.ListView2), QStringList({"id0", "id1", "id2"}));
    EXPECT_EQ(ids(w.ListView1), QStringList({"id0", "id2", "id1"}));
    EXPECT_EQ(w.ListView2.columnIcon(6), 1);
    // Column 7 holds the arrival key in sub-item 6. It is sorted by but kept at no width.
    EXPECT_EQ(w.ListView2.columnWidth(7), 0);
}

TEST_F(MessagePreviewWindow, RightClickSetsTheMessageMenuForTheSelectedRow) {
    const StoredMessage stored = storeMessage(w, "m1", "Anna", "Logo");
    // The row borrows the id of a message that really was stored, so its header file exists and
    // "View Headers" is enabled. The id "nohre" below has none.
    w.ListView1.setSelectedItem(addRow(w.ListView1, " (drafts)", stored.message.id));
    emit w.ListView1.mouseUp(2, 0, 10, 10);
    EXPECT_EQ(menus.shown, QStringList({"mnuMessage"}));
    EXPECT_TRUE(w.mnuMessageEdit.visible());
    EXPECT_FALSE(w.mnuMessageReply.enabled());
    EXPECT_TRUE(w.mnuMessageViewHeaders.enabled());

    w.ListView2.setSelectedItem(addRow(w.ListView2, " Read", "nohre"));
    emit w.ListView2.mouseUp(2, 0, 10, 10);
    EXPECT_FALSE(w.mnuMessageEdit.visible());
    EXPECT_TRUE(w.mnuMessageReply.enabled());
    EXPECT_FALSE(w.mnuMessageViewHeaders.enabled());
    // Button 1 opens no menu, so the count stays at the two from button 2.
    emit w.ListView2.mouseUp(1, 0, 10, 10);
    EXPECT_EQ(menus.shown.size(), 2);
}

TEST_F(MessagePreviewWindow, ViewHeadersReusesOneViewer) {
    ListItem* first = rowOf(storeMessage(w, "m1", "Anna", "Logo"));
    ListItem* second = rowOf(storeMessage(w, "m2", "Bert", "second"));
    w.ListView2.setSelectedItem(first);
    w.mnuMessageViewHeaders_Click();
    // Counts only viewers that are visible, so a hidden one left among the top-level widgets does
    // not matter.
    auto viewers = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            n += top->objectName() == "frmViewHeaders" && top->isVisible();
        return n;
    };
    EXPECT_EQ(viewers(), 1);
    w.ListView2.setSelectedItem(second);
    w.mnuMessageViewHeaders_Click();
    EXPECT_EQ(viewers(), 1);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<frmViewHeaders*>(top)) {
            // The line ends on both sides make this a match for a whole header line, and it shows
            // that the open viewer took over the second message.
            EXPECT_TRUE(viewer->text().contains("\r\nSubject: second\r\n"));
            EXPECT_TRUE(viewer->text().startsWith("From: Bert <dora@example.org>\r\n"));
        }
    }
}

TEST(HeaderViewer, ShowsTheStoredHeaderLinesAndKeepsCloseInTheCorner) {
    TempFolder files;
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += "X-Line-" + QByteArray::number(i) + ": v\r\n";
    writeFile(files.file("a.hre"), section("MESSAGE HEADER", twelve));
    // This file has no message header section. Loading it after the first must leave just a line
    // end, with none of the twelve lines left over.
    writeFile(files.file("b.hre"), section("ATTACHMENT HEADERS", "a,b\r\n"));
    frmViewHeaders viewer;
    viewer.Initalise(files.file("a.hre"));
    EXPECT_EQ(viewer.text(), QString::fromLatin1(twelve));
    EXPECT_EQ(viewer.Text1->toPlainText().split('\n', Qt::SkipEmptyParts).size(), 12);
    viewer.Initalise(files.file("b.hre"));
    EXPECT_EQ(viewer.text(), "\r\n");
    EXPECT_EQ(viewer.windowTitle(), "  Original Message Headers");

    viewer.show();
    viewer.resize(400, 250);
    // Lets the resize reach the viewer before the positions are read.
    QCoreApplication::processEvents();
    const int gap = platform::twipsToPixels(100);
    // QRect::right() and bottom() name the last pixel inside, one less than the edge, hence the 1
    // added. The text box fills the whole window and the button lies over its corner.
    EXPECT_EQ(viewer.Command1->geometry().right() + 1, viewer.width() - gap);
    EXPECT_EQ(viewer.Command1->geometry().bottom() + 1, viewer.height() - gap);
    EXPECT_EQ(viewer.Text1->geometry(), viewer.rect());
    viewer.Command1->click();
    EXPECT_FALSE(viewer.isVisible());
}

} // namespace
