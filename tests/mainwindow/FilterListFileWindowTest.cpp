// The filter list's "Save/Load" menu on a real main window: the export, the import and the
// backup offered before it, with scripted answers and real files.
#include "core/ProfileLists.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QFile>

using namespace platform;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::MainWindowFixture;

namespace {

class FilterListFileWindow : public MainWindowFixture {
protected:
    FilterListFileWindow() {
        // The second mailbox has an empty first field, so it loads unticked; the import test ticks
        // it later.
        write("Default.prl", "on,a@x\r\n,b@x\r\n");
        write("DefaultFilters.csv", "on,Old,,\r\n");
        write("OldFilter.csv", "True,For all messages,on\r\n");
        w.lProfile.setCaption(QStringLiteral("Default"));
        w.Initalise2();
    }

    QString write(const QString& file, const QByteArray& bytes) const {
        return program.write("profiles/Default/" + file, bytes);
    }
    QByteArray read(const QString& file) const { return program.read("profiles/Default/" + file); }
    QStringList filterNames() const {
        QStringList names;
        for (int i = 1; i <= w.lFilters.count(); ++i)
            names.append(w.lFilters.item(i)->subItem(1));
        return names;
    }
    QStringList titles(const QString& kind) const {
        QStringList found;
        for (const auto& box : dialogs.shown)
            if (box.kind == kind) found.append(box.title);
        return found;
    }

    // A [HEAD] line becomes a line of DefaultFilters.csv and the [LINE] lines below it go to that
    // filter's own file, both without their marker. Here that gives "on,New,," in the list and
    // "True,Kind,v" in NewFilter.csv.
    const QString newList = program.write("new.fil", "[HEAD]on,New,,\r\n[LINE]True,Kind,v\r\n");
    const QString backup = program.file("backup.fil");
};

TEST_F(FilterListFileWindow, ExportWritesTheListAndCountsOnlyWhenDone) {
    // Cancelled, then declined over an existing file, then done.
    const QString existing = program.write("existing.fil", "keep\r\n");
    // An empty text is a cancelled picker. Run one ends there, run two meets the existing file and
    // gets vbNo, run three gets vbYes, so there are three pickers but only two questions.
    dialogs.textAnswers = {"", existing, existing};
    dialogs.messageAnswers = {vbNo, vbYes};
    for (int i = 0; i < 3; ++i)
        w.mnuFiltersLoadSave_Click();
    EXPECT_EQ(titles("save"), QStringList(3, " Export filter list"));
    EXPECT_EQ(dialogs.filesOffered, QStringList(3, "Untitled.fil"));
    EXPECT_EQ(dialogs.messages(),
              QStringList(2, "File " + existing + "' Already Exists.\r\n\r\nOver-write it?"));
    // The boxes come as save, save, message, save, message, so index 2 is the first over-write
    // question.
    EXPECT_EQ(dialogs.shown.value(2).style, vbYesNo | vbExclamation);
    // The export joins the list's line with the lines of OldFilter.csv, each under its marker.
    EXPECT_EQ(program.read("existing.fil"), "[HEAD]on,Old,,\r\n[LINE]True,For all messages,on\r\n");
    EXPECT_TRUE(w.FilterListSaved);
}

TEST_F(FilterListFileWindow, ExportThatCannotBeWrittenSaysSoAndDoesNotCount) {
    FaultyFileSystem fs;
    // The faulty file system stands in until the test ends. It is declared before this guard, so
    // it outlives its own installation.
    ScopedService<FileSystem> use(fs);
    fs.failOn(FsOp::Write, "backup.fil");
    dialogs.textAnswers = {backup};
    w.mnuFiltersLoadSave_Click();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"File '" + backup + "' could not be written - nothing was saved."});
    EXPECT_EQ(dialogs.shown.last().style, vbCritical);
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_FALSE(w.FilterListSaved);
}

TEST_F(FilterListFileWindow, BackupOfferedBeforeAnImport) {
    const QString offer = "You haven't saved your current filter list - do you want to back it "
                          "up first? (recommended)";
    const QString saved = "OK - your current filter list has now been saved.\r\n\r\nDo you want "
                          "to carry on and load that other filter list now?";
    const QString unsaved = "Your current filter list has NOT been saved.\r\n\r\nDo you want to "
                            "load that other filter list without a backup?";
    const QString failed = "File '" + backup + "' could not be written - nothing was saved.";
    // Each case is one path through the offer. In "Yes, cancelled, go on" the offer gets vbYes,
    // the save picker is cancelled, the question about loading without a backup gets vbYes, and
    // the second picker answer is the file to load. A failed write adds its own message before
    // that same question.
    const struct Case {
        const char* what;
        QStringList files;    // picker answers: backup, then the file to load
        QList<int> answers;   // message answers
        bool failWrite;       // the backup cannot be written
        QStringList messages; // shown, in order
        bool loaded;
        bool saved;
    } cases[] = {
        {"Yes, done, go on", {backup, newList}, {vbYes, vbYes}, false, {offer, saved}, true, true},
        {"Yes, done, stop", {backup}, {vbYes, vbNo}, false, {offer, saved}, false, true},
        {"Yes, cancelled, go on",
         {"", newList},
         {vbYes, vbYes},
         false,
         {offer, unsaved},
         true,
         false},
        {"Yes, failed, stop",
         {backup},
         {vbYes, vbNo},
         true,
         {offer, failed, unsaved},
         false,
         false},
        {"No", {newList}, {vbNo}, false, {offer}, true, false},
    };
    for (const Case& c : cases) {
        // An earlier case may have replaced the list with New, so the file is put back before the
        // window loads it.
        write("DefaultFilters.csv", "on,Old,,\r\n");
        // The saved flag belongs to the window, so a new one makes the offer appear again in each
        // case.
        auto window = makeWindow();
        window->lProfile.setCaption(QStringLiteral("Default"));
        window->Initalise2();
        // A backup left by an earlier case would bring up the over-write question and upset the
        // expected messages.
        QFile::remove(backup);
        FaultyFileSystem fs;
        ScopedService<FileSystem> use(fs);
        if (c.failWrite) fs.failOn(FsOp::Write, "backup.fil");
        dialogs.shown.clear();
        dialogs.textAnswers = c.files;
        dialogs.messageAnswers = c.answers;
        window->mnuFiltersLoadLOad_Click();
        EXPECT_EQ(dialogs.messages(), c.messages) << c.what;
        // The offer must be the first box of all, ahead of any file picker.
        EXPECT_EQ(dialogs.shown.value(0).style, vbYesNo | vbQuestion) << c.what;
        EXPECT_EQ(window->FilterListSaved, c.saved) << c.what;
        EXPECT_EQ(QFile::exists(backup), c.saved) << c.what;
        // A completed import is written to the profile at once; a stopped one leaves the old line.
        EXPECT_EQ(read("DefaultFilters.csv"), c.loaded ? "on,New,,\r\n" : "on,Old,,\r\n") << c.what;
        // An answer left over would mean that an expected picker never opened.
        EXPECT_TRUE(dialogs.textAnswers.isEmpty()) << c.what;
    }
    // With a backup made, no offer.
    dialogs.shown.clear();
    w.FilterListSaved = true;
    dialogs.textAnswers = {newList};
    w.mnuFiltersLoadLOad_Click();
    EXPECT_EQ(titles("message"), QStringList());
    EXPECT_EQ(filterNames(), QStringList{"New"});
}

TEST_F(FilterListFileWindow, ImportKeepsAnUnsavedMailboxTickAndOffersTheLastFile) {
    w.FilterListSaved = true;
    // This tick exists only in the window; the file still has the row unticked. The import has to
    // write it out, or loading the lists again would lose it.
    w.Mailboxes.item(2)->setChecked(true);
    dialogs.textAnswers = {newList, program.file("missing.fil")};
    w.mnuFiltersLoadLOad_Click();
    EXPECT_TRUE(w.Mailboxes.item(2)->checked());
    EXPECT_EQ(read("Default.prl"), "on,a@x\r\non,b@x\r\n");
    EXPECT_EQ(filterNames(), QStringList{"New"});
    EXPECT_EQ(read("NewFilter.csv"), "True,Kind,v\r\n");
    EXPECT_TRUE(w.mnuFiltersLoadSave.enabled());

    w.mnuFiltersLoadLOad_Click();
    EXPECT_EQ(titles("open"), QStringList(2, " Import filter list"));
    // The first picker offers no file name, the second offers the file that was loaded before.
    EXPECT_EQ(dialogs.filesOffered, (QStringList{"", newList}));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"File " + program.file("missing.fil") + "' cannot be read - aborting!"});
    // A file that cannot be read leaves the filters of the previous import in place.
    EXPECT_EQ(filterNames(), QStringList{"New"});
}

TEST_F(FilterListFileWindow, CraftedNamesAreRefusedAndNamedInOneMessage) {
    w.FilterListSaved = true;
    // Only the middle head has a name that can be used. The last one is refused although it is
    // unticked, and the rule line under the first is skipped with its head.
    const QString crafted = program.write(
        "crafted.fil", "[HEAD]on,../../evil,,\r\n[LINE]x\r\n[HEAD]on,Fine,,\r\n[HEAD],a/b,,\r\n");
    dialogs.textAnswers = {crafted};
    w.mnuFiltersLoadLOad_Click();
    EXPECT_EQ(filterNames(), QStringList{"Fine"});
    EXPECT_EQ(dialogs.messages(),
              QStringList{"These filters were not loaded, because their names cannot be used as "
                          "file names:\r\n\r\n../../evil\r\na/b"});
    // A filter's name is part of its file name. From profiles/Default, "../../evilFilter.csv"
    // would lead up two folders to the program folder, so that is where the test looks.
    EXPECT_FALSE(QFile::exists(program.file("evilFilter.csv")));
}

} // namespace

namespace {

using WindowsAsMetFilterList = FilterListFileWindow;

TEST_F(WindowsAsMetFilterList, AFileThatIsNoFilterListIsRefusedAndTheFiltersStayByteForByte) {
    w.FilterListSaved = true;
    const QByteArray filters = read("DefaultFilters.csv");
    const QByteArray rules = read("OldFilter.csv");
    // Markers are matched with their case, and a head counts only with a name in its second field,
    // which "[HEAD],,," and "[HEAD]on" lack. A bare "[HEAD]" without a line end is refused as
    // well.
    const struct {
        const char* what;
        QByteArray bytes;
    } files[] = {
        {"a letter", "Dear Bob,\r\n\r\nsee you on Monday.\r\n"},
        {"a mailbox list", "on,a@x\r\n,b@x\r\n"},
        {"lowercase markers", "[head]on,New,,\r\n[line]True,Kind,v\r\n"},
        {"heads without a name", "[HEAD],,,\r\n[HEAD]on\r\n[LINE]True,Kind,v\r\n"},
        {"no line ends at all", "[HEAD]"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const QString path = program.write("other.fil", f.bytes);
        dialogs.shown.clear();
        dialogs.textAnswers = {path};
        w.mnuFiltersLoadLOad_Click();
        // This is the only box expected: the saved flag is set, so no backup offer comes first.
        EXPECT_EQ(dialogs.messages(),
                  QStringList{"File '" + path + "' is not a filter list - nothing was loaded."});
        EXPECT_EQ(dialogs.shown.last().style, vbExclamation);
        EXPECT_EQ(read("DefaultFilters.csv"), filters);
        EXPECT_EQ(read("OldFilter.csv"), rules);
        EXPECT_EQ(filterNames(), QStringList{"Old"});
    }
}

TEST_F(WindowsAsMetFilterList, TheExportOfAnEmptyListStillLoads) {
    write("DefaultFilters.csv", "");
    // The fixture's w already holds the filter Old, so an empty list needs a window that loads
    // after the file was emptied.
    auto empty = makeWindow();
    empty->lProfile.setCaption(QStringLiteral("Default"));
    empty->Initalise2();
    dialogs.textAnswers = {program.file("empty.fil")};
    empty->mnuFiltersLoadSave_Click();
    ASSERT_EQ(program.read("empty.fil"), QByteArray());

    // The list is filled again so that the import has something to remove.
    write("DefaultFilters.csv", "on,Old,,\r\n");
    w.Initalise2();
    w.FilterListSaved = true;
    dialogs.shown.clear();
    dialogs.textAnswers = {program.file("empty.fil")};
    w.mnuFiltersLoadLOad_Click();
    // A file of zero bytes counts as an empty list and loads without a message, unlike a file that
    // has content but no usable head.
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(filterNames(), QStringList());
    EXPECT_EQ(read("DefaultFilters.csv"), QByteArray());
}

} // namespace
