/*
 * Drives a real TextEditHtmlEditor the way the composer does, through numbered commands, loads and
 * getters, and checks the text, HTML, states and signals that come back. A page is written to a
 * temporary folder, loaded from there and waited for; the tests about loading itself call
 * loadDocument() directly to look at the time before the page is in. Formats are changed with
 * execCommand() and read with queryStatus(), and both work on the current selection or caret, so
 * most checks move the cursor first and later steps build on the state earlier ones left. Dialogs
 * and printing go to fakes that a ScopedService puts in place for one test.
 */
#include "platform/editor/TextEditHtmlEditor.h"
#include "tests/support/ConnectionListener.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakePrintService.h"
#include "tests/support/ShowsRed.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::ConnectionListener;
using testing_support::FakeDialogs;
using testing_support::showsRed;
using testing_support::TempFolder;

namespace {

// An editor holding `html`, loaded from a file as the composer loads its working copy.
class HtmlEditorTest : public ::testing::Test {
protected:
    // Writes the page under a new name on each call (page1.htm, page2.htm), so a second load does
    // not overwrite the file of the first. The spy has to exist before loadDocument(), or it could
    // miss the signal. A failed ASSERT_TRUE leaves just this helper: the test that called it runs
    // on.
    void load(const QByteArray& html, TextEditHtmlEditor& into) {
        QSignalSpy done(&into, &HtmlEditor::documentComplete);
        into.loadDocument(folder.write(QString("page%1.htm").arg(++pages), html));
        ASSERT_TRUE(done.wait(testing_support::kBackstopMs));
    }
    void load(const QByteArray& html) { load(html, editor); }

    // Selects the first occurrence of `text`; the caret goes to its end.
    void select(const QString& text) {
        // The search starts at the top of the document, ignores case and matches inside words, so
        // the text a test asks for must not occur earlier in its page. No match gives a null
        // cursor, and the selection is then left as it was.
        const QTextCursor found = editor.textEdit()->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        editor.textEdit()->setTextCursor(found);
    }
    // Moves anchor and position together, which drops any selection. Positions count characters
    // from 0, with one more for each paragraph end: in "Text", 2 lies between "e" and "x".
    void caretAt(int position) {
        QTextCursor cursor = editor.textEdit()->textCursor();
        cursor.setPosition(position);
        editor.textEdit()->setTextCursor(cursor);
    }

    // Declared before the editor and so destroyed after it: the folder object outlives the editor
    // that loads from it.
    TempFolder folder;
    int pages = 0;
    TextEditHtmlEditor editor;
};

} // namespace

// For an on/off format, LATCHED means the whole selection has it, ENABLED that none of it has, and
// NINCHED that it is mixed. "x y" is such a mix: its "x" is bold, its blank and "y" are not.
TEST_F(HtmlEditorTest, LatchesOnOffFormatsOfTheSelection) {
    load("<p><b>x</b> y <i>it</i> <u>un</u></p>");
    const struct {
        QString selected;
        int bold, italic, underline;
    } cases[] = {
        {"x", DECMDF_LATCHED, DECMDF_ENABLED, DECMDF_ENABLED},
        {"y", DECMDF_ENABLED, DECMDF_ENABLED, DECMDF_ENABLED},
        {"x y", DECMDF_NINCHED, DECMDF_ENABLED, DECMDF_ENABLED},
        {"it", DECMDF_ENABLED, DECMDF_LATCHED, DECMDF_ENABLED},
        {"un", DECMDF_ENABLED, DECMDF_ENABLED, DECMDF_LATCHED},
    };
    for (const auto& c : cases) {
        select(c.selected);
        EXPECT_EQ(editor.queryStatus(DECMD_BOLD), c.bold) << c.selected.toStdString();
        EXPECT_EQ(editor.queryStatus(DECMD_ITALIC), c.italic) << c.selected.toStdString();
        EXPECT_EQ(editor.queryStatus(DECMD_UNDERLINE), c.underline) << c.selected.toStdString();
    }
    caretAt(1); // right after the bold "x": what is typed there is bold
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_LATCHED);

    // A mixed selection turns bold on for all of it; a second click turns it off.
    select("x y");
    editor.execCommand(DECMD_BOLD, OLECMDEXECOPT_DONTPROMPTUSER);
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_LATCHED);
    editor.execCommand(DECMD_BOLD, OLECMDEXECOPT_DONTPROMPTUSER);
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_ENABLED);
    // The "x" was bold before both clicks. The second click takes bold off the whole selection and
    // does not bring back the mix that was there before the first.
    select("x");
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_ENABLED);

    // With nothing selected the format applies to what is typed next.
    caretAt(editor.textEdit()->document()->characterCount() - 1);
    // The caret is at the very end: characterCount() also counts the closing paragraph end, so "x
    // y it un" gives 10 - 1 = 9. The text before it is underlined and not italic, so italic on the
    // typed word can come from this command alone.
    editor.execCommand(DECMD_ITALIC, OLECMDEXECOPT_DONTPROMPTUSER);
    editor.textEdit()->insertPlainText("typed");
    select("typed");
    EXPECT_EQ(editor.queryStatus(DECMD_ITALIC), DECMDF_LATCHED);
}

// Sizes are the HTML ones, 1 to 7, not points. Of a list of faces the first is reported, and text
// without a font of its own reads as Times New Roman, size 3.
TEST_F(HtmlEditorTest, ReportsFontNamesAndHtmlSizes) {
    load("<p><font face='Arial, Helvetica'>one</font> <font face='Verdana' size=5>two</font> "
         "three</p>");
    select("one");
    EXPECT_EQ(editor.queryStatus(DECMD_GETFONTNAME), DECMDF_ENABLED);
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTNAME, 2), QVariant("Arial"));
    select("three");
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTNAME, 2), QVariant("Times New Roman"));
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTSIZE, 2), QVariant(3));
    // This selection spans Arial in size 3 and Verdana in size 5, so neither value has one answer.
    // The two queries say so differently: the name comes back as an empty string, the size as an
    // invalid QVariant.
    select("one two");
    EXPECT_EQ(editor.queryStatus(DECMD_GETFONTNAME), DECMDF_NINCHED);
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTNAME, 2), QVariant(""));
    EXPECT_EQ(editor.queryStatus(DECMD_GETFONTSIZE), DECMDF_NINCHED);
    EXPECT_FALSE(editor.execCommand(DECMD_GETFONTSIZE, 2).isValid());

    editor.execCommand(DECMD_SETFONTNAME, 2, "Courier");
    editor.execCommand(DECMD_SETFONTSIZE, 2, 4);
    EXPECT_EQ(editor.queryStatus(DECMD_GETFONTNAME), DECMDF_ENABLED);
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTNAME, 2), QVariant("Courier"));
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTSIZE, 2), QVariant(4));
    // A size may come as a string as well as a number. The 6 set here is also what the refused
    // values below must leave standing: 0 and 8 lie just outside the range, the other two are no
    // numbers.
    editor.execCommand(DECMD_SETFONTSIZE, 2, "6");
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTSIZE, 2), QVariant(6));
    for (const QVariant& refused : {QVariant(0), QVariant(8), QVariant("big"), QVariant()}) {
        editor.execCommand(DECMD_SETFONTSIZE, 2, refused);
        EXPECT_EQ(editor.execCommand(DECMD_GETFONTSIZE, 2), QVariant(6))
            << refused.toString().toStdString();
    }
    // An empty name is refused too, and the selection keeps the font it had.
    editor.execCommand(DECMD_SETFONTNAME, 2, "");
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTNAME, 2), QVariant("Courier"));
}

// Reads the same page twice, first from the test's own HTML and then from the HTML the first
// editor wrote. A size that is read well but written badly fails in the second editor.
TEST_F(HtmlEditorTest, KeepsEveryHtmlSizeThroughItsHtml) {
    QByteArray page = "<p>";
    for (int size = 1; size <= 7; ++size)
        page += QString("<font size=%1>s%1</font> ").arg(size).toUtf8();
    page += "</p><h1>Head</h1>";
    load(page);
    TextEditHtmlEditor again;
    load(editor.documentHtml().toUtf8(), again);
    for (TextEditHtmlEditor* e : {&editor, &again}) {
        for (int size = 1; size <= 7; ++size) {
            const QTextCursor found = e->textEdit()->document()->find(QString("s%1").arg(size));
            e->textEdit()->setTextCursor(found);
            EXPECT_EQ(e->execCommand(DECMD_GETFONTSIZE, 2), QVariant(size));
        }
        // The heading has no font tag: its size 6 comes from being a level 1 heading, and its
        // block format has to survive the round trip as well.
        e->textEdit()->setTextCursor(e->textEdit()->document()->find("Head"));
        EXPECT_EQ(e->execCommand(DECMD_GETFONTSIZE, 2), QVariant(6));
        EXPECT_EQ(e->execCommand(DECMD_GETBLOCKFMT, 2), QVariant("Heading 1"));
    }
}

// The names the editor lists are the ones it takes and gives back, so each is set and read in
// turn. The text is compared every time because a block format may change how a paragraph looks
// but not what it says or where it ends.
TEST_F(HtmlEditorTest, SetsAndReadsBlockFormatsByName) {
    load("<p>first</p><p>second</p>");
    const QStringList names = editor.execCommand(DECMD_GETBLOCKFMTNAMES, 0).toStringList();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), "Normal");
    EXPECT_EQ(editor.queryStatus(DECMD_GETBLOCKFMT), DECMDF_ENABLED);
    for (const QString& name : names) {
        select("first");
        editor.execCommand(DECMD_SETBLOCKFMT, 2, name);
        EXPECT_EQ(editor.execCommand(DECMD_GETBLOCKFMT, 2), QVariant(name));
        EXPECT_EQ(editor.bodyText(), "first\r\nsecond") << name.toStdString();
    }
    // Back to Normal, a heading's size and weight go with it.
    editor.execCommand(DECMD_SETBLOCKFMT, 2, "Heading 2");
    editor.execCommand(DECMD_SETBLOCKFMT, 2, "Normal");
    // "first" is still selected here. Bold off and size 3 are what plain text reads as, so nothing
    // of the heading is left on the characters.
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_ENABLED);
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTSIZE, 2), QVariant(3));

    editor.execCommand(DECMD_SETBLOCKFMT, 2, "Heading 3");
    // An unknown name changes nothing, so the paragraph stays a Heading 3. With the second
    // paragraph still Normal, selecting everything then gives a mixed state and an empty name.
    editor.execCommand(DECMD_SETBLOCKFMT, 2, "No Such Format");
    EXPECT_EQ(editor.execCommand(DECMD_GETBLOCKFMT, 2), QVariant("Heading 3"));
    editor.execCommand(DECMD_SELECTALL, 0);
    EXPECT_EQ(editor.queryStatus(DECMD_GETBLOCKFMT), DECMDF_NINCHED);
    EXPECT_EQ(editor.execCommand(DECMD_GETBLOCKFMT, 2), QVariant(""));
    EXPECT_TRUE(editor.documentHtml().contains("<h3"));
}

TEST_F(HtmlEditorTest, TogglesListsJustificationAndIndents) {
    load("<p>one</p><p>two</p>");
    editor.execCommand(DECMD_SELECTALL, 0);
    EXPECT_EQ(editor.queryStatus(DECMD_ORDERLIST), DECMDF_ENABLED);
    editor.execCommand(DECMD_ORDERLIST, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_ORDERLIST), DECMDF_LATCHED);
    EXPECT_EQ(editor.queryStatus(DECMD_UNORDERLIST), DECMDF_ENABLED);
    EXPECT_TRUE(editor.documentHtml().contains("<ol"));
    // The other kind of list replaces the present one, so the two are not latched together. Giving
    // the same command once more takes the paragraphs out of the list.
    editor.execCommand(DECMD_UNORDERLIST, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_ORDERLIST), DECMDF_ENABLED);
    EXPECT_EQ(editor.queryStatus(DECMD_UNORDERLIST), DECMDF_LATCHED);
    editor.execCommand(DECMD_UNORDERLIST, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_UNORDERLIST), DECMDF_ENABLED);
    EXPECT_FALSE(editor.documentHtml().contains("<ul"));

    // Left counts as latched though the page sets no alignment. In the loop below, each command
    // has to latch its own state and release the other two; left has no HTML text to look for, so
    // that check is skipped for it.
    EXPECT_EQ(editor.queryStatus(DECMD_JUSTIFYLEFT), DECMDF_LATCHED);
    const struct {
        int command;
        QString html;
    } alignments[] = {{DECMD_JUSTIFYCENTER, "align=\"center\""},
                      {DECMD_JUSTIFYRIGHT, "align=\"right\""},
                      {DECMD_JUSTIFYLEFT, ""}};
    for (const auto& a : alignments) {
        editor.execCommand(a.command, 2);
        for (const int other : {DECMD_JUSTIFYLEFT, DECMD_JUSTIFYCENTER, DECMD_JUSTIFYRIGHT})
            EXPECT_EQ(editor.queryStatus(other),
                      other == a.command ? DECMDF_LATCHED : DECMDF_ENABLED);
        if (!a.html.isEmpty()) {
            EXPECT_TRUE(editor.documentHtml().contains(a.html));
        }
    }

    // Outdent is offered when there is something to take away, either indentation or a list. One
    // indent step is a left margin of 40px, and one outdent brings the paragraphs back to none.
    EXPECT_EQ(editor.queryStatus(DECMD_OUTDENT), DECMDF_DISABLED);
    editor.execCommand(DECMD_INDENT, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_OUTDENT), DECMDF_ENABLED);
    EXPECT_TRUE(editor.documentHtml().contains("margin-left:40px"));
    editor.execCommand(DECMD_OUTDENT, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_OUTDENT), DECMDF_DISABLED);
    // A list item with no indentation left goes out of its list.
    editor.execCommand(DECMD_ORDERLIST, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_OUTDENT), DECMDF_ENABLED);
    editor.execCommand(DECMD_OUTDENT, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_ORDERLIST), DECMDF_ENABLED);
    EXPECT_EQ(editor.bodyText(), "one\r\ntwo");
}

TEST_F(HtmlEditorTest, PutsTheColourIntoTheHtml) {
    load("<p>red text</p>");
    select("red");
    editor.execCommand(DECMD_SETFORECOLOR, 2, "#FF0000");
    EXPECT_TRUE(editor.documentHtml().contains("color:#ff0000", Qt::CaseInsensitive));
    // The whole HTML is compared, so a value that is no colour may not leave a trace anywhere,
    // neither on "text" nor on the "red" coloured before.
    const QString before = editor.documentHtml();
    select("text");
    editor.execCommand(DECMD_SETFORECOLOR, 2, "not a colour");
    EXPECT_EQ(editor.documentHtml(), before);
}

TEST_F(HtmlEditorTest, AnswersUnknownCommandsWithNotSupported) {
    load("<p>text</p>");
    const QString before = editor.documentHtml();
    // For each of these ids the state is NOTSUPPORTED and the result an invalid QVariant. A value
    // is passed along to show that it is not applied to the page.
    for (const int id : {0, 4999, 5001, 5052, DECMD_SETBLOCKFMT + 100}) {
        EXPECT_EQ(editor.queryStatus(id), DECMDF_NOTSUPPORTED) << id;
        EXPECT_FALSE(editor.execCommand(id, 2, "x").isValid());
    }
    EXPECT_EQ(editor.documentHtml(), before);
}

TEST_F(HtmlEditorTest, OffersUndoOnlyAfterAnEdit) {
    // Loading is not an edit: the page's arrival must not be a step the user can undo.
    load("<p>text</p>");
    EXPECT_EQ(editor.queryStatus(DECMD_UNDO), DECMDF_DISABLED);
    EXPECT_EQ(editor.queryStatus(DECMD_REDO), DECMDF_DISABLED);
    select("text");
    editor.execCommand(DECMD_BOLD, 2);
    EXPECT_EQ(editor.queryStatus(DECMD_UNDO), DECMDF_ENABLED);
    editor.execCommand(DECMD_UNDO, 0);
    EXPECT_EQ(editor.queryStatus(DECMD_UNDO), DECMDF_DISABLED);
    EXPECT_EQ(editor.queryStatus(DECMD_REDO), DECMDF_ENABLED);
    // The word is selected anew after each undo and redo, so the state read does not depend on
    // where these left the cursor.
    select("text");
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_ENABLED);
    editor.execCommand(DECMD_REDO, 0);
    select("text");
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_LATCHED);

    // A new page starts a new history.
    load("<p>other</p>");
    EXPECT_EQ(editor.queryStatus(DECMD_UNDO), DECMDF_DISABLED);
    EXPECT_EQ(editor.queryStatus(DECMD_REDO), DECMDF_DISABLED);
}

TEST_F(HtmlEditorTest, NotifiesFromTheEventLoop) {
    QSignalSpy complete(&editor, &HtmlEditor::documentComplete);
    QSignalSpy display(&editor, &HtmlEditor::displayChanged);
    editor.loadDocument(folder.write("a.htm", "<p>alpha beta</p>"));
    EXPECT_EQ(complete.count(), 0) << "reported from inside loadDocument()";
    // The path is already the new one while the page is still on its way.
    EXPECT_EQ(editor.currentDocumentPath(), folder.file("a.htm"));
    ASSERT_TRUE(complete.wait(testing_support::kBackstopMs));

    // A load started before the first reported cancels its report.
    complete.clear();
    editor.loadDocument(folder.file("a.htm"));
    editor.loadDocument(folder.write("b.htm", "<p>gamma</p>"));
    ASSERT_TRUE(complete.wait(testing_support::kBackstopMs));
    // Gives a report of the cancelled load the chance to arrive late; without this turn of the
    // loop the count of 1 could pass too early.
    QApplication::processEvents();
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(editor.bodyText(), "gamma");

    display.clear();
    select("gamma");
    // A selection change is not reported from inside the call that makes it, but on a later turn
    // of the event loop.
    EXPECT_EQ(display.count(), 0);
    ASSERT_TRUE(display.wait(testing_support::kBackstopMs)) << "after a selection change";
    QApplication::processEvents();
    EXPECT_EQ(display.count(), 1) << "one report for the changes of one turn";
    display.clear();
    editor.execCommand(DECMD_UNDERLINE, 2);
    ASSERT_TRUE(display.wait(testing_support::kBackstopMs)) << "after a format command";

    // The composer reads the formats at every report: a query raising one would loop.
    QApplication::processEvents();
    // Reports still due from the underline command were delivered by the turn above, so whatever
    // is counted from here on was raised by the queries.
    display.clear();
    for (int id : {DECMD_GETBLOCKFMT, DECMD_GETBLOCKFMTNAMES, DECMD_GETFONTNAME, DECMD_GETFONTSIZE})
        editor.execCommand(id, 2);
    QApplication::processEvents();
    EXPECT_EQ(display.count(), 0) << "after a query";
}

TEST_F(HtmlEditorTest, GivesItsContextMenuToTheWindow) {
    QSignalSpy menu(&editor, &HtmlEditor::showContextMenu);
    QWidget* viewport = editor.textEdit()->viewport();
    // Sent to the viewport, the widget that gets the mouse events of a text edit. Its two
    // positions differ on purpose: the signal has to carry the global one, (105, 206), where a
    // menu can be opened.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 6), QPoint(105, 206));
    QApplication::sendEvent(viewport, &click);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(105, 206));
    // The text edit's own menu must not open beside the window's.
    EXPECT_TRUE(viewport->findChildren<QMenu*>().isEmpty());
}

TEST_F(HtmlEditorTest, KeepsWhatItIsGiven) {
    load("<html><body><p>Dear <b>Ann</b>, <i>see</i> <a href='http://example.com/x'>this</a>"
         "</p><ul><li>first</li><li>second</li></ul><ol><li>n1</li></ol><p>a<br>b</p>"
         "</body></html>");
    // List bullets and numbers are not part of the text. A paragraph end and a line break both
    // come out as "\r\n", so "a<br>b" gives two lines.
    const QString text = editor.bodyText();
    EXPECT_EQ(text, "Dear Ann, see this\r\nfirst\r\nsecond\r\nn1\r\na\r\nb");

    TextEditHtmlEditor again;
    load(editor.documentHtml().toUtf8(), again);
    EXPECT_EQ(again.bodyText(), text);
    const auto statusOf = [&again](const QString& word, int command) {
        again.textEdit()->setTextCursor(again.textEdit()->document()->find(word));
        return again.queryStatus(command);
    };
    EXPECT_EQ(statusOf("Ann", DECMD_BOLD), DECMDF_LATCHED);
    EXPECT_EQ(statusOf("Dear", DECMD_BOLD), DECMDF_ENABLED);
    EXPECT_EQ(statusOf("see", DECMD_ITALIC), DECMDF_LATCHED);
    EXPECT_EQ(statusOf("second", DECMD_UNORDERLIST), DECMDF_LATCHED);
    EXPECT_EQ(statusOf("n1", DECMD_ORDERLIST), DECMDF_LATCHED);
    EXPECT_TRUE(again.documentHtml().contains("href=\"http://example.com/x\""));
}

TEST_F(HtmlEditorTest, ReadsPagesAsTheProgramReadsText) {
    // Without a byte order mark these bytes are read as Windows-1252, where 0x80 is the euro sign;
    // with the UTF-8 mark the page is UTF-8 and the mark stays out of the text. The "e" is written
    // \x65 because a hex escape takes in every hex digit after it: "\xDFe" would be one escape.
    load("<p>Gr\xFC\xDF\x65 \x80</p>");
    EXPECT_EQ(editor.bodyText(), QString::fromUtf8("Grüße €"));
    load("\xEF\xBB\xBF<p>Gr\xC3\xBC\xC3\x9F\x65</p>");
    EXPECT_EQ(editor.bodyText(), QString::fromUtf8("Grüße"));

    // A file that is not there still ends in documentComplete, with an empty page under the path
    // asked for, so whoever waits for the load is not left waiting.
    QSignalSpy complete(&editor, &HtmlEditor::documentComplete);
    editor.loadDocument(folder.file("missing.htm"));
    ASSERT_TRUE(complete.wait(testing_support::kBackstopMs));
    EXPECT_EQ(editor.bodyText(), "");
    EXPECT_EQ(editor.currentDocumentPath(), folder.file("missing.htm"));
}

TEST_F(HtmlEditorTest, LoadsNothingFromTheNetwork) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(folder.file("red.png"), "PNG");
    // Listens on this machine, so an attempt to fetch the style sheet, the background or the
    // picture would show as a connection. All three name this port.
    ConnectionListener server;
    const QString remote = QString("http://127.0.0.1:%1/").arg(server.port());
    load(QString("<html><head><link rel='stylesheet' href='%1style.css'></head>"
                 "<body background='%1bg.png'><img src='%1a.png' width=20 height=20></body>"
                 "</html>")
             .arg(remote)
             .toUtf8());
    EXPECT_FALSE(showsRed(editor.widget()));
    EXPECT_FALSE(server.connected());

    // A local image next to the page is shown.
    load("<p><img src='red.png'></p>");
    EXPECT_TRUE(showsRed(editor.widget()));
}

TEST_F(HtmlEditorTest, ShowsAndInsertsPicturesByContentId) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(folder.file("elsewhere.png"), "PNG");
    // The resolver gets the id without its "cid:" and answers with a file's path, or an empty
    // string for an id it does not know. The pages below do not name elsewhere.png, so red on
    // screen means the resolver was asked.
    editor.setCidResolver([&](const QString& id) {
        return id == "logo@x" ? folder.file("elsewhere.png") : QString();
    });
    load("<p><img src='cid:unknown@x' width=20 height=20></p>");
    EXPECT_FALSE(showsRed(editor.widget()));
    load("<p><img src='cid:logo@x'></p>");
    EXPECT_TRUE(showsRed(editor.widget()));

    load("<p>Text</p>");
    caretAt(2);
    editor.insertImage("cid:logo@x");
    // The HTML keeps the "cid:" address and not the path it was resolved to, which would mean
    // nothing on the receiver's machine.
    EXPECT_TRUE(editor.documentHtml().contains("<img src=\"cid:logo@x\""))
        << editor.documentHtml().toStdString();
    EXPECT_TRUE(showsRed(editor.widget()));
    editor.execCommand(DECMD_UNDO, OLECMDEXECOPT_DODEFAULT);
    EXPECT_FALSE(editor.documentHtml().contains("cid:logo@x"));
}

TEST_F(HtmlEditorTest, PrintsItsDocumentAfterThePrintDialog) {
    testing_support::FakePrintService printer;
    ScopedService<PrintService> usePrinter{printer};
    load("<p>Dear Zoe,</p><p>see you</p>");
    editor.print("Plans");
    // The fake records the job, so no dialog opens; askUser is how the editor asks for one. The
    // printed text ends its paragraphs with "\n", unlike bodyText() with its "\r\n".
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].jobName, "Plans");
    EXPECT_EQ(printer.jobs[0].text, "Dear Zoe,\nsee you");
    EXPECT_TRUE(printer.jobs[0].askUser);
}

TEST_F(HtmlEditorTest, ShowsDetailsOnRequest) {
    load("<p>a\tb c</p>");
    EXPECT_FALSE(editor.showDetails());
    editor.setShowDetails(true);
    EXPECT_TRUE(editor.showDetails());
    EXPECT_TRUE(editor.textEdit()->document()->defaultTextOption().flags() &
                QTextOption::ShowTabsAndSpaces);
    // The setting belongs to the editor and not to the page, so it has to outlast a load.
    load("<p>next</p>");
    EXPECT_TRUE(editor.showDetails());
    editor.setShowDetails(false);
    EXPECT_FALSE(editor.showDetails());
    EXPECT_EQ(editor.bodyText(), "next");
}

TEST_F(HtmlEditorTest, CutsCopiesAndPastesTheSelection) {
    load("<p>alpha beta</p>");
    caretAt(0);
    EXPECT_EQ(editor.queryStatus(DECMD_CUT), DECMDF_DISABLED);
    EXPECT_EQ(editor.queryStatus(DECMD_COPY), DECMDF_DISABLED);
    select("beta");
    EXPECT_EQ(editor.queryStatus(DECMD_CUT), DECMDF_ENABLED);
    EXPECT_EQ(editor.queryStatus(DECMD_COPY), DECMDF_ENABLED);
    editor.execCommand(DECMD_CUT, 0);
    EXPECT_EQ(editor.bodyText(), "alpha ");
    EXPECT_EQ(editor.queryStatus(DECMD_PASTE), DECMDF_ENABLED);
    caretAt(0);
    editor.execCommand(DECMD_PASTE, 0);
    // What was cut is a page: it lands in the document once laid out, and is kept as pasted
    // meanwhile.
    EXPECT_EQ(editor.bodyText(), "betaalpha ");
    // bodyText() already counts a paste that is still waiting, but the text edit does not. Waiting
    // for the text edit matters here because the select and copy that follow work on what is
    // really in the document.
    EXPECT_TRUE(QTest::qWaitFor([this] { return editor.textEdit()->toPlainText() == "betaalpha "; },
                                testing_support::kBackstopMs))
        << editor.bodyText().toStdString();
    editor.execCommand(DECMD_SELECTALL, 0);
    editor.execCommand(DECMD_COPY, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "betaalpha ");
    QApplication::clipboard()->clear();
    EXPECT_EQ(editor.queryStatus(DECMD_PASTE), DECMDF_DISABLED);
}

// What is written while a page is laid out goes above it once it is in: keys at once, pastes
// where they were made, in the order made, and what was typed after a paste after it. Until
// then what is saved holds it all above the page as read.
TEST_F(HtmlEditorTest, WhatIsWrittenWhileThePageIsLaidOutGoesAboveIt) {
    QSignalSpy complete(&editor, &HtmlEditor::documentComplete);
    // Loaded without waiting: everything up to complete.wait() happens before the page is in. The
    // fixture's load() would be too late for this.
    editor.loadDocument(folder.write("page.htm", "<p>The page.</p>"));
    const auto paste = [this](const QString& html) {
        auto* data = new QMimeData;
        data->setHtml(html);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
        editor.execCommand(DECMD_PASTE, 0);
    };
    QTest::keyClicks(editor.textEdit(), "one ");
    paste("<p>two</p>");
    paste("<b>, three</b>");
    QTest::keyClicks(editor.textEdit(), " four");
    // The pasted paragraph "two" joins the line it was pasted into, and what follows goes on from
    // there, so all four pieces make one line.
    const QString written = "one two, three four";
    EXPECT_TRUE(editor.bodyText().startsWith(written)) << editor.bodyText().toStdString();
    EXPECT_TRUE(editor.bodyText().endsWith("The page.")) << editor.bodyText().toStdString();
    EXPECT_TRUE(editor.documentHtml().contains("<b>, three</b>"));
    ASSERT_TRUE(complete.wait(testing_support::kBackstopMs));
    EXPECT_EQ(editor.textEdit()->toPlainText(), written + "\nThe page.");
    EXPECT_EQ(editor.bodyText(), written + "\r\nThe page.");
    // The caret stays in what was written, where the user left it.
    EXPECT_EQ(editor.textEdit()->textCursor().position(), written.size());
}

TEST_F(HtmlEditorTest, FindsThroughTheInputBox) {
    FakeDialogs dialogs;
    ScopedService<Dialogs> scoped(dialogs);
    load("<p>one two one</p>");
    caretAt(0);
    // Each prompt takes the next answer, and an empty one stands for Cancel. In "one two one" the
    // first search finds the word at the caret, 0; the second goes on after that match and finds
    // the one at 8.
    dialogs.textAnswers = {"one", "one", "", "three"};
    editor.execCommand(DECMD_FINDTEXT, 0);
    EXPECT_EQ(editor.textEdit()->textCursor().selectionStart(), 0);
    editor.execCommand(DECMD_FINDTEXT, 0);
    EXPECT_EQ(editor.textEdit()->textCursor().selectionStart(), 8);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[1].kind, "input");

    // A cancelled prompt leaves the selection.
    editor.execCommand(DECMD_FINDTEXT, 0);
    EXPECT_EQ(editor.textEdit()->textCursor().selectionStart(), 8);
    EXPECT_EQ(editor.textEdit()->textCursor().selectedText(), "one");
    // A text that is not there is said so, and the selection stays.
    editor.execCommand(DECMD_FINDTEXT, 0);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(editor.textEdit()->textCursor().selectionStart(), 8);
    // Found once more from the top.
    dialogs.textAnswers = {"one"};
    // The selection is still the last "one", 8 to 11, so the search has to wrap round to reach the
    // one at 0.
    editor.execCommand(DECMD_FINDTEXT, 0);
    EXPECT_EQ(editor.textEdit()->textCursor().selectionStart(), 0);
}

TEST_F(HtmlEditorTest, AsksForAFontThroughTheFontPrompt) {
    FakeDialogs dialogs;
    ScopedService<Dialogs> scoped(dialogs);
    load("<p><b>bold</b> plain</p>");
    select("bold");
    const QString before = editor.documentHtml();

    // No answer is queued, which the fake takes as Cancel. The prompt still has to start from the
    // selection's font, and cancelling may leave neither a change nor an undo step.
    editor.execCommand(DECMD_FONT, OLECMDEXECOPT_PROMPTUSER); // cancelled
    ASSERT_EQ(dialogs.fontsOffered.size(), 1);
    EXPECT_EQ(dialogs.fontsOffered[0].family, "Times New Roman");
    EXPECT_EQ(dialogs.fontsOffered[0].pointSize, 12);
    EXPECT_TRUE(dialogs.fontsOffered[0].bold);
    EXPECT_EQ(editor.documentHtml(), before);
    EXPECT_EQ(editor.queryStatus(DECMD_UNDO), DECMDF_DISABLED);

    editor.execCommand(DECMD_FONT, OLECMDEXECOPT_DONTPROMPTUSER);
    EXPECT_EQ(dialogs.fontsOffered.size(), 1) << "no prompt without option 1";

    // Not bold but italic, at 18 points, which reads back as HTML size 5, as the 12 points offered
    // above go with size 3. The choice replaces the whole font, so "bold" loses its weight, while
    // the unselected "plain" keeps its old font.
    dialogs.fontAnswers = {FontChoice{"Verdana", 18, false, true, false, false}};
    editor.execCommand(DECMD_FONT, OLECMDEXECOPT_PROMPTUSER);
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTNAME, 2), QVariant("Verdana"));
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTSIZE, 2), QVariant(5));
    EXPECT_EQ(editor.queryStatus(DECMD_BOLD), DECMDF_ENABLED);
    EXPECT_EQ(editor.queryStatus(DECMD_ITALIC), DECMDF_LATCHED);
    select("plain");
    EXPECT_EQ(editor.execCommand(DECMD_GETFONTNAME, 2), QVariant("Times New Roman"));
}
