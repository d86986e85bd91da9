// The value editor's match list exchanged with text files: the file formats without a window,
// then the editor's menu and the import dialog on real windows and real files.
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "core/RuleFile.h"
#include "filters/FilterDialogEntries.h"
#include "filters/RuleImportFile.h"
#include "filters/frmEditRule.h"
#include "filters/frmImportRules.h"
#include "filters/frmRules.h"
#include "platform/TextFile.h"
#include "tests/filters/FakeFiltersHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeMenuPopup.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace filters;
using namespace platform;
using namespace testing_support;

namespace {

TEST(RuleMatchListFile, ExportLines) {
    // The kind is the first line, commas are taken out of the values ("a,b" becomes "ab") and
    // empty values get no line.
    EXPECT_EQ(RuleMatchListLines("Email Subject contains:", {"a,b", "", "c"}),
              (QStringList{"Email Subject contains:", "ab", "c"}));
    EXPECT_EQ(RuleMatchListLines("Email Body contains:", {}), QStringList{"Email Body contains:"});
}

// Each case goes through a real file, because the splitting into lines is part of what is checked.
// The preview passes over empty lines to find its titles, while the import skips just the first
// line. That is why "T" is a title in the preview of the third case and also an imported value.
TEST(RuleMatchListFile, ReadingTable) {
    TempFolder folder;
    const struct Case {
        const char* what;
        QByteArray bytes;
        QStringList titles;
        QList<QStringList> rows;
        qsizetype widest;
        int field;
        QStringList values; // imported from `field`, records as wide as the widest line
    } cases[] = {
        {"a lone LF stays inside its line",
         "T\r\na\nb\r\nc",
         {"T"},
         {{"a\nb"}, {"c"}},
         1,
         0,
         {"a\nb", "c"}},
        {"a lone CR ends a line", "T\ra\rb", {"T"}, {{"a"}, {"b"}}, 1, 0, {"a", "b"}},
        {"an empty first line: the titles come after it, and only it is skipped",
         "\r\nT\r\n\r\nv\r\n",
         {"T"},
         {{"v"}},
         1,
         0,
         {"T", "v"}},
        {"ragged rows: records narrower than the widest line are left out",
         "t1,t2\r\na,b,c\r\nd,e\r\n,f,g\r\n h, ,\r\n",
         {"t1", "t2"},
         {{"a", "b", "c"}, {"d", "e"}, {"", "f", "g"}, {" h", " ", ""}},
         3,
         1,
         {"b", "f", " "}},
        {"a quoted comma still cuts the field",
         "n,m\r\n\"x,y\",z\r\n",
         {"n", "m"},
         {{"\"x", "y\"", "z"}},
         3,
         0,
         {"\"x"}},
        {"only empty lines", "\r\n\r\n", {}, {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines = *tryReadLines(folder.write("in.csv", c.bytes));
        const RuleImportPreview preview = PreviewRuleImport(lines);
        EXPECT_EQ(preview.titles, c.titles);
        EXPECT_EQ(preview.rows, c.rows);
        EXPECT_EQ(preview.widestLine, c.widest);
        // The import works on the lines themselves, not on the preview, and uses the preview's
        // widest line as the required width. In the ragged case that is 3, so "d,e" is left out
        // and field 1 yields "b", "f" and a single space, which is not trimmed.
        EXPECT_EQ(RuleImportValues(lines, c.field, c.widest), c.values);
    }
}

TEST(RuleMatchListFile, Sample) {
    EXPECT_EQ(RuleImportSample({{"Bob"}, {"Ann"}}, 0), " 'Bob' OR 'Ann ... etc.");
    // A row without the chosen field and a row where it is empty add nothing, so Bob is the only
    // one of three rows to appear. With no value at all the sample is empty and has no "etc."
    // ending.
    EXPECT_EQ(RuleImportSample({{"x", "Bob"}, {"y"}, {"z", ""}}, 1), " 'Bob ... etc.");
    EXPECT_EQ(RuleImportSample({{"x"}, {"y", ""}}, 1), "");
}

// A value editor on the "Email Subject contains" row of a filter setup dialog.
class MatchListFixture : public ::testing::Test {
protected:
    // The program folder is set first because the profile folder is derived from it. The row must
    // be tagged and selected before the editor is built, since the editor works on the selected
    // row.
    MatchListFixture() {
        core::setProgramFolder(program.path());
        QDir().mkpath(core::ProfileFolder("Default"));
        host.filter = core::FilterRecord{true, "News", "", "", ""};
        rules = std::make_unique<frmRules>(host);
        rules->Initalise();
        // List items count from 1 and the rule kinds from 0, hence the added one.
        ListItem* row = rules->lRules.item(int(core::RuleKind::SubjectContains) + 1);
        // Stored form of two values: %2C is a comma inside a value, so the editor lists "a,b" and
        // "c".
        row->setSubItemTag(1, "a%2Cb,c");
        rules->lRules.setSelectedItem(row);
        editor = std::make_unique<frmEditRule>(*rules);
        editor->Initalise();
    }
    // The program folder is global, so it is reset here and later tests do not inherit a path to
    // this temporary folder.
    ~MatchListFixture() override { core::setProgramFolder({}); }

    // The name is always the same, so a second call replaces the first file; the read fault below
    // relies on this name.
    QString file(const QByteArray& bytes) const { return program.write("in.csv", bytes); }
    QStringList list() const { return editor->List3.entries(); }

    TempFolder program;
    FakeDialogs dialogs;
    ScopedService<Dialogs> useDialogs{dialogs};
    FakeMenuPopup menus;
    ScopedService<controls::MenuPopup> useMenus{menus};
    FakeFiltersHost host;
    // Destroyed in reverse order: the editor goes before the dialog it refers to, and both before
    // the host and the fakes.
    std::unique_ptr<frmRules> rules;
    std::unique_ptr<frmEditRule> editor;
};

using RuleMatchList = MatchListFixture;

TEST_F(RuleMatchList, ExportWritesTheKindAndTheValuesWithoutCommas) {
    ShowRuleMatchListMenu(*editor);
    EXPECT_EQ(menus.shown, QStringList{"mnuExport"});
    const QString out = program.file("out.txt");
    // One answer for each of the four exports below, where the empty one stands for a cancelled
    // file dialog. Only the last two find an existing file, so two message answers are enough.
    dialogs.textAnswers = {"", out, out, out};
    dialogs.messageAnswers = {vbNo, vbYes};
    editor->mnuExportExport_Click(); // cancelled
    EXPECT_FALSE(QFile::exists(out));
    editor->mnuExportExport_Click();
    EXPECT_EQ(program.read("out.txt"), "Email Subject contains:\r\nab\r\nc\r\n");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Over an existing file: No keeps it, Yes replaces it.
    editor->List3.clear();
    editor->mnuExportExport_Click();
    EXPECT_EQ(program.read("out.txt"), "Email Subject contains:\r\nab\r\nc\r\n");
    editor->mnuExportExport_Click();
    EXPECT_EQ(program.read("out.txt"), "Email Subject contains:\r\n");
    EXPECT_EQ(dialogs.messages(),
              QStringList(2, "File " + out + "' Already Exists.\r\n\r\nOver-write it?"));
    EXPECT_EQ(dialogs.filesOffered, QStringList(4, "Untitled.txt"));
    EXPECT_EQ(dialogs.shown.value(0).title, " Export Rule Match list");
}

TEST_F(RuleMatchList, ExportThatCannotBeWrittenSaysWhichFile) {
    FaultyFileSystem fs;
    ScopedService<FileSystem> use(fs);
    fs.failOn(FsOp::Write, "out.txt");
    const QString out = program.file("out.txt");
    dialogs.textAnswers = {out};
    editor->mnuExportExport_Click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"File '" + out + "' could not be written - nothing was saved."});
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(RuleMatchList, ImportShowsThePreviewOverTheEditorAndOffersTheLastFile) {
    const QString exported = program.file("out.txt");
    // Used in turn by the export, the first import and the second import.
    dialogs.textAnswers = {exported, exported, program.file("missing.csv")};
    editor->mnuExportExport_Click();
    QString title;
    // The import dialog is modal, so mnuExportImport_Click() does not return until it is closed.
    // The timer fires inside the dialog's own event loop and does the user's part there.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<frmImportRules*>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        title = open->windowTitle();
        EXPECT_EQ(open->parentWidget(), editor.get());
        // The exported file: its kind line is the only title.
        EXPECT_FALSE(open->cboField.visible());
        EXPECT_EQ(open->lImport.columnHeader(2), "Email Subject contains:");
        dialogs.messageAnswers = {vbYes};
        open->Command1_Click();
    });
    editor->mnuExportImport_Click();
    EXPECT_EQ(title, "  Import Rule Data");
    // The list held "a,b" before. Export dropped the comma, so a round trip through the file
    // brings back "ab".
    EXPECT_EQ(list(), (QStringList{"ab", "c"}));
    editor->mnuExportImport_Click();
    // The first entry belongs to the export and is skipped. The first import offers no file,
    // although one was just exported; the second offers the file imported last.
    EXPECT_EQ(dialogs.filesOffered.mid(1), (QStringList{"", exported}));
    EXPECT_EQ(dialogs.shown.value(1).title, " Import Text file");
    EXPECT_EQ(dialogs.messages().last(),
              "File " + program.file("missing.csv") + "' cannot be read - aborting!");
    EXPECT_EQ(list(), (QStringList{"ab", "c"}));
}

using ImportRules = MatchListFixture;

TEST_F(ImportRules, ThirtyLinesPreviewNineRowsAndImportTwentyNine) {
    QByteArray bytes;
    // The first line, v1, serves as the title. The preview therefore shows nine rows from v2 on,
    // and the import takes the 29 records v2 to v30.
    for (int i = 1; i <= 30; ++i)
        bytes += "v" + QByteArray::number(i) + "\r\n";
    frmImportRules dialog(*editor);
    ASSERT_TRUE(dialog.Initalise(file(bytes)));
    EXPECT_EQ(dialog.lImport.count(), 9);
    // One column more than the file has fields, because the data starts at column 2.
    EXPECT_EQ(dialog.lImport.columnCount(), 2);
    EXPECT_FALSE(dialog.cboField.visible());
    EXPECT_EQ(dialog.Label3.caption(), "This is a sample of the beginning of your file data.");
    EXPECT_EQ(dialog.Label1.caption(), "When you are ready, press 'Import Now'.");
    EXPECT_TRUE(dialog.tSample.text().startsWith(" 'v2' OR 'v3' OR"));
    dialogs.messageAnswers = {vbYes};
    dialog.Command1_Click();
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"Warning: all data in your existing match list will be overwritten."
                           "\r\n\r\nDo you want to go ahead with the import?",
                           "Import successful.\r\n\r\n29 records imported"}));
    EXPECT_EQ(list().size(), 29);
    EXPECT_EQ(list().first(), "v2");
    EXPECT_EQ(list().last(), "v30");
    // Importing also enables these two buttons of the editor behind the dialog.
    EXPECT_TRUE(editor->Command4.enabled());
    EXPECT_TRUE(editor->Command6.enabled());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ImportRules, FieldChoiceByComboAndColumnClick) {
    frmImportRules dialog(*editor);
    // Two titles but a widest row of three fields, so the combo offers two entries while the list
    // has four columns, the first of which is not a field.
    ASSERT_TRUE(dialog.Initalise(file("Name,Mail\r\nBob,b@x,extra\r\nAnn,a@x\r\n,c@x\r\n")));
    EXPECT_TRUE(dialog.cboField.visible());
    EXPECT_EQ(dialog.cboField.entries(), (QStringList{"Name", "Mail"}));
    EXPECT_EQ(dialog.lImport.columnCount(), 4);
    EXPECT_EQ(dialog.lImport.item(1)->subItem(3), "extra");
    EXPECT_EQ(dialog.tSample.text(), " 'Bob' OR 'Ann ... etc.");
    // Column 3 selects field 1, as fields count from 0 and start at column 2.
    dialog.lImport_ColumnClick(3);
    EXPECT_EQ(dialog.cboField.listIndex(), 1);
    EXPECT_EQ(dialog.tSample.text(), " 'b@x' OR 'a@x' OR 'c@x ... etc.");
    // Clicks that must change nothing: column 1 is no field, and column 4 holds "extra", for which
    // the combo has no title.
    for (int column : {1, 4})
        dialog.lImport_ColumnClick(column);
    EXPECT_EQ(dialog.cboField.listIndex(), 1);
    dialog.cboField.setListIndex(0);
    EXPECT_EQ(dialog.tSample.text(), " 'Bob' OR 'Ann ... etc.");
    // Only records as wide as the widest previewed line are imported.
    dialog.lImport_ColumnClick(3);
    dialogs.messageAnswers = {vbYes};
    dialog.Command1_Click();
    // The widest row has three fields; the rows for a@x and c@x have two, so they are left out
    // although the sample showed them.
    EXPECT_EQ(list(), QStringList{"b@x"});
}

TEST_F(ImportRules, PreviewWithoutDataShowsNoDialog) {
    frmImportRules missing(*editor);
    EXPECT_FALSE(missing.Initalise(program.file("missing.csv")));
    // A missing file is refused without a message here; the editor's menu command reports it. A
    // file with only empty lines is reported by the dialog itself.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    frmImportRules empty(*editor);
    EXPECT_FALSE(empty.Initalise(file("\r\n\r\n")));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Import failed!\r\n\r\nThe file could not be read, or did not contain "
                          "any data."});
    EXPECT_EQ(dialogs.shown.last().style, vbCritical);
}

TEST_F(ImportRules, QuestionsAnsweredNoKeepTheDialogAndTheList) {
    frmImportRules dialog(*editor);
    // The only record has one field, so choosing field 1 leaves nothing to import and brings up
    // the extra question.
    ASSERT_TRUE(dialog.Initalise(file("a,b\r\n1\r\n")));
    dialog.cboField.setListIndex(1);
    ASSERT_EQ(dialog.tSample.text(), "");
    // The first click uses the first No and stops. The second uses the Yes, goes on to the
    // overwrite warning and stops at the last No.
    dialogs.messageAnswers = {vbNo, vbYes, vbNo};
    dialog.Command1_Click();
    dialog.Command1_Click();
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"There does not appear to be any data to import. Do you still want "
                           "to go ahead?",
                           "There does not appear to be any data to import. Do you still want "
                           "to go ahead?",
                           "Warning: all data in your existing match list will be overwritten."
                           "\r\n\r\nDo you want to go ahead with the import?"}));
    EXPECT_EQ(dialogs.shown.value(0).style, vbYesNo | vbExclamation | vbDefaultButton2);
    EXPECT_EQ(list(), (QStringList{"a,b", "c"}));
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(ImportRules, ImportNowReadsTheFileBeforeTheListChanges) {
    FaultyFileSystem fs;
    ScopedService<FileSystem> use(fs);
    frmImportRules dialog(*editor);
    ASSERT_TRUE(dialog.Initalise(file("T\r\nv\r\n")));
    // Set after the preview has loaded, so the failure hits the second reading, which
    // Command1_Click does for the import.
    fs.failOn(FsOp::Read, "in.csv");
    dialogs.messageAnswers = {vbYes};
    dialog.Command1_Click();
    EXPECT_EQ(dialogs.messages().last(),
              "Import failed!\r\n\r\nThe imported data set was unreadable/empty!");
    // The user had agreed to overwrite, yet the old values remain: the list is replaced only once
    // the file has been read.
    EXPECT_EQ(list(), (QStringList{"a,b", "c"}));
    EXPECT_TRUE(editor->Command6.enabled());
}

TEST_F(ImportRules, CancelChangesNothing) {
    frmImportRules dialog(*editor);
    // A valid preview is loaded first, so the unchanged list also shows that loading one copies
    // nothing into the editor.
    ASSERT_TRUE(dialog.Initalise(file("T\r\nv\r\n")));
    dialog.Command2_Click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(list(), (QStringList{"a,b", "c"}));
}

} // namespace
