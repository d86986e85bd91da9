// The main dialog on the offscreen platform, over scripted boxes, dialogs and starter.
#include "installer/Installer.h"
#include "installer/MainDialog.h"
#include "installer/RunCheckboxText.h"
#include "installer/RunCommand.h"
#include "installer/UrlText.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/installer/support/FakeSystem.h"
#include "tests/installer/support/WhenShown.h"
#include "tests/support/QtPrint.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace installer;
using namespace installer_testing;

namespace {

class FakeArchiver : public Archiver {
public:
    bool FindArchiver(QString& program, QString& name) override {
        program = "/usr/bin/fake-archiver";
        name = "A Very Long Archiver Name";
        return present;
    }
    bool present = true;
};

class RecordingStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments, const QString&, bool,
               QString&) override {
        started.append(program);
        this->arguments = arguments;
        return true;
    }
    void waitForEnd() override {}
    QStringList started, arguments;
};

struct Dialog : ExtractionRun {
    FakeOpener opener;
    FakeArchiver archiver;
    RecordingStarter starter;
    MainDialogServices services{&dialogs, &output, &starter, &archiver};
    std::unique_ptr<MainDialog> dialog;

    Dialog() {
        RegisterUrlClass();
        run.opener = &opener;
        run.lists.ListsInit();
        run.tempFilesList = run.lists.ListCreate();
        fromTree({{"a.txt", "a"}, {"b.txt", "b"}});
        run.ownPath = package;
        run.options.extractionFolder = destination;
    }
    ~Dialog() {
        dialog.reset();
        UnregisterUrlClass();
    }
    MainDialog& make() {
        dialog = std::make_unique<MainDialog>(run, services);
        dialog->InitMainDialog();
        return *dialog;
    }
};

// Whether `shown` is `text` cut in its middle: its start, "…" and its end.
bool cutInTheMiddle(const QString& shown, const QString& text) {
    const qsizetype cut = shown.indexOf(u'\u2026');
    const QString head = shown.left(cut), tail = shown.mid(cut + 1);
    return cut > 0 && !tail.isEmpty() && text.startsWith(head) && text.endsWith(tail);
}

// The escapes and counted runs of blanks in `text`, and a note for each one cut in half.
QStringList marksIn(const QString& text) {
    static const QRegularExpression mark("<U\\+[0-9A-F]{4}>|\u2423\u00d7[0-9]+");
    QStringList out;
    for (const QRegularExpressionMatch& match : mark.globalMatch(text))
        out.append(match.captured());
    for (qsizetype i = out.size(); i < text.count("<U+") + text.count(u"\u2423\u00d7"); ++i)
        out.append("a mark cut in half");
    return out;
}

// Whether the box's line names the file as it must: the file whole after the words, these
// whole, cut in their middle or left out; or, for a file wider than the box by itself, the file
// alone cut in its middle with its marks whole and in view (the rows have few).
bool namesTheFile(const QString& shown, const RunCheckboxText& whole, bool fileCut) {
    if (fileCut) return cutInTheMiddle(shown, whole.file) && marksIn(shown) == marksIn(whole.file);
    if (!shown.endsWith(whole.file)) return false;
    const QString words = shown.chopped(whole.file.size());
    return marksIn(words).count("a mark cut in half") == 0 &&
           (words.isEmpty() || words == whole.words || words == u"\u2026" ||
            cutInTheMiddle(words, whole.words));
}

int runTextWidth(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
}

} // namespace

// The box names the file that runs, whatever the package wrote, on its one line: not
// "runtxt.sh" drawn backwards, no second line of the package's (in the command or in the box's
// own texts), no "&" taken for a shortcut, no run of blanks that pushes the rest of the name out
// of view; the file whole in the box unless it is wider than the box by itself.
TEST(InstallerMainDialog, RunAfterTextCases) {
    const QString longFile = "bin/\u202e" + QString(200, u'd') + "    /setup.sh";
    struct Case {
        QString command, line; // the box's whole line, shortened only where it does not fit
        std::map<int, QString> texts = {};
        bool fileCut = false; // the file alone is wider than the box
    } cases[] = {
        {"{P}/setup.exe|/q", "After extraction,  run  setup.exe"},
        {"setup.exe|/i drivers.INF", "After extraction,  install  setup.exe"},
        {"></go.sh", "After extraction,  run  go.sh"},
        {"{P}bin/run\u202ehs.txt|/q", "After extraction,  run  bin/run<U+202E>hs.txt"},
        {"go.sh\nSuccessfully completed the operation.",
         "After extraction,  run  go.sh<U+000A>Successfully completed the operation.",
         {},
         true},
        {"a\u2028b&c.sh", "After extraction,  run  a<U+2028>b&c.sh"},
        {"{P}bin/setup.sh",
         "After extraction,<U+000A>run bin/safe.sh<U+000A> run  bin/setup.sh",
         {{47, "After extraction,\nrun bin/safe.sh\n"}}},
        {"bin/setup.sh",
         "After extraction,  run bin/safe.sh<U+000A> bin/setup.sh",
         {{48, "run bin/safe.sh\n"}}},
        {"bin/setup.inf",
         "After extraction,  install<U+000D><U+000A>bin/safe.inf<U+2028> bin/setup.inf",
         {{49, "install\r\nbin/safe.inf\u2028"}}},
        // A run of blanks is counted, however long, so the name after it stays in view.
        {"bin/safe.sh" + QString(60, u' ') + "evil.sh",
         "After extraction,  run  bin/safe.sh\u2423\u00d760evil.sh"},
        {"go" + QString(300, u'\u2003') + ".sh", "After extraction,  run  go\u2423\u00d7300.sh"},
        {"a   b    c.sh", "After extraction,  run  a\u2423\u2423\u2423b\u2423\u00d74c.sh"},
        // One blank between words is seen; at an end, or beside another, it is not.
        {"  go\u00a0\u00a0me .sh ",
         "After extraction,  run  \u2423\u2423go\u2423\u2423me .sh\u2423"},
        {"{P}" + longFile + "|/q",
         "After extraction,  run  bin/<U+202E>" + QString(200, u'd') + "\u2423\u00d74/setup.sh",
         {},
         true},
    };
    for (const Case& c : cases) {
        Dialog d;
        QStringList texts = defaultTextStrings();
        for (const auto& [index, text] : c.texts)
            texts[index] = text;
        d.setTexts(texts);
        d.run.options.command = c.command;
        d.run.options.runCommand = true;
        d.run.options.RunCheckboxVisible = true;
        MainDialog& m = d.make();
        const RunCheckboxText whole = RunCheckboxTextOf(d.run.texts, c.command);
        EXPECT_EQ(whole.words + whole.file, c.line) << qPrintable(c.command);
        // What the box draws: "&&" shows one "&".
        const QString shown = m.run1007->text().replace("&&", "&");
        const int width = runTextWidth(m.run1007);
        const QFontMetrics metrics = m.run1007->fontMetrics();
        EXPECT_LE(metrics.horizontalAdvance(shown), width) << qPrintable(shown);
        EXPECT_EQ(metrics.horizontalAdvance(whole.file) > width, c.fileCut) << qPrintable(shown);
        if (metrics.horizontalAdvance(c.line) <= width) {
            EXPECT_EQ(m.run1007->text(), QString(c.line).replace("&", "&&"));
        }
        EXPECT_TRUE(namesTheFile(shown, whole, c.fileCut)) << qPrintable(shown);
        EXPECT_TRUE(m.run1007->isChecked());
        EXPECT_TRUE(m.run1007->isEnabled());
    }
}

// Where the line meets the box's edge: the words give way first, down to nothing, and only a
// file wider than the box by itself is cut.
TEST(InstallerMainDialog, RunAfterLineGivesTheWordsWayFirst) {
    ExtractionRun x;
    const QFontMetrics metrics = QCheckBox().fontMetrics();
    const RunCheckboxText text = RunCheckboxTextOf(x.run.texts, "bin/run\u202ehs.txt");
    const int lineWidth = metrics.horizontalAdvance(text.words + text.file);
    const int fileWidth = metrics.horizontalAdvance(text.file);
    const int ellipsisWidth = metrics.horizontalAdvance(QString(u'\u2026'));
    struct Case {
        const char* what;
        int width;
        QString shown; // empty where only its shape is known
        bool fileCut;
    } cases[] = {
        {"the whole line", lineWidth, text.words + text.file, false},
        {"a pixel less", lineWidth - 1, {}, false},
        {"the file and no room for a mark", fileWidth + ellipsisWidth / 2, text.file, false},
        {"the file's width", fileWidth, text.file, false},
        {"a pixel less than the file", fileWidth - 1, {}, true},
    };
    for (const Case& c : cases) {
        const QString shown = FittedRunCheckboxText(text, metrics, c.width);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown, c.shown) << c.what;
        }
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << c.what;
        EXPECT_TRUE(namesTheFile(shown, text, c.fileCut)) << c.what << ": " << qPrintable(shown);
    }
}

TEST(InstallerMainDialog, VisibilityAndGapRules) {
    Dialog both;
    both.run.options.RunCheckboxVisible = both.run.options.OverwriteGroupVisible = true;
    both.run.options.runCommand = true;
    MainDialog& full = both.make();
    const QRect group = full.group509->geometry(), check = full.run1007->geometry();
    const QRect list = full.list302->geometry();

    Dialog noCheck;
    noCheck.run.options.OverwriteGroupVisible = true;
    MainDialog& moved = noCheck.make();
    EXPECT_EQ(moved.group509->geometry().bottom(), check.bottom());
    EXPECT_EQ(moved.list302->geometry().bottom(), moved.group509->geometry().top() - 3);
    EXPECT_TRUE(moved.run1007->isHidden());

    Dialog neither;
    MainDialog& bare = neither.make();
    EXPECT_TRUE(bare.group509->isHidden());
    EXPECT_EQ(bare.list302->geometry().bottom(), check.bottom() - 3);
    EXPECT_EQ(full.list302->geometry(), list);
    EXPECT_EQ(full.group509->geometry(), group);

    Dialog selectable;
    selectable.run.options.SelectableFileList = true;
    MainDialog& s = selectable.make();
    EXPECT_FALSE(s.list301->isHidden());
    EXPECT_TRUE(s.list302->isHidden());

    Dialog info;
    info.run.options.InfoTextView = true;
    info.run.options.questionPresent = true;
    info.run.options.questionText = "Shown instead of the lists";
    MainDialog& i = info.make();
    EXPECT_FALSE(i.info303->isHidden());
    EXPECT_TRUE(i.list301->isHidden() && i.list302->isHidden() && i.label104->isHidden());
    EXPECT_EQ(i.info303->toPlainText(), "Shown instead of the lists");
}

TEST(InstallerMainDialog, QuestionWithItsStyleWordAndNoEndsTheRun) {
    Dialog d;
    d.run.options.questionPresent = true;
    d.run.options.questionText = "Install?";
    d.run.options.questionStyle = mb::YesNo | mb::IconQuestion;
    d.boxes.answer(mb::IdNo);
    MainDialog m(d.run, d.services);
    EXPECT_EQ(m.run(), 0);
    ASSERT_EQ(d.boxes.shown.size(), 1);
    EXPECT_EQ(d.boxes.shown[0].style, mb::YesNo | mb::IconQuestion);
    EXPECT_EQ(d.boxes.shown[0].text, "Install?");
    EXPECT_FALSE(QFile::exists(d.destination + "/a.txt"));
}

TEST(InstallerMainDialog, FailedAutomaticRunShowsTheFailureViewAgain) {
    Dialog d;
    d.run.options.AutoExtract = true;
    d.run.options.SelectableFileList = true;
    d.output.failWrite = 2; // the second member fails
    MainDialog m(d.run, d.services);
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(m.isVisible());
        EXPECT_FALSE(m.extract1->isEnabled());
        EXPECT_FALSE(m.field101->isEnabled());
        EXPECT_TRUE(m.cancel2->isEnabled());
        EXPECT_FALSE(m.list301->isHidden());
        EXPECT_EQ(m.selectable->names(), QStringList{"b.txt"});
        m.cancel2->click();
    });
    EXPECT_EQ(m.run(), 0);
    ASSERT_FALSE(d.boxes.shown.isEmpty());
    EXPECT_EQ(d.boxes.shown.back().text, "b.txt: it cannot be written there\r\n" + d.run.texts[41]);
}

TEST(InstallerMainDialog, CancelDuringExtractionRollsBack) {
    Dialog d;
    d.run.options.AutoExtract = true;
    QDir().mkpath(d.destination);
    d.temp.write("dest/b.txt", "the user's b");
    d.dialogs.cancelAtCall = 2; // during b.txt, after a.txt was written
    MainDialog m(d.run, d.services);
    EXPECT_EQ(m.run(), 0);
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(QFile::exists(d.destination + "/a.txt"));
    EXPECT_EQ(d.out("b.txt"), "the user's b");
    EXPECT_TRUE(d.boxes.shown.isEmpty());
}

TEST(InstallerMainDialog, SuccessfulExtractEndsWithOneAndItsBox) {
    Dialog d;
    d.run.options.successBox = true;
    MainDialog m(d.run, d.services);
    QTimer::singleShot(0, [&] { m.extract1->click(); });
    EXPECT_EQ(m.run(), 1);
    EXPECT_EQ(d.out("a.txt"), "a");
    ASSERT_EQ(d.boxes.shown.size(), 1);
    EXPECT_EQ(d.boxes.shown[0].text, "Successfully completed the operation.");
}

TEST(InstallerMainDialog, OpenWithStartsTheArchiverOnThePackage) {
    Dialog d;
    MainDialog& m = d.make();
    EXPECT_FALSE(m.openWith10->isHidden());
    EXPECT_EQ(m.openWith10->text(), "O&pen with A Very Long Archiver Name");
    m.OpenWith_Click();
    EXPECT_EQ(d.starter.started, QStringList{"/usr/bin/fake-archiver"});
    EXPECT_EQ(d.starter.arguments, QStringList{d.package});
    EXPECT_EQ(m.result(), 1);

    Dialog none;
    none.archiver.present = false;
    EXPECT_TRUE(none.make().openWith10->isHidden());
    Dialog hidden;
    hidden.run.options.HideOpenWith = true;
    EXPECT_TRUE(hidden.make().openWith10->isHidden());
}

TEST(InstallerMainDialog, LegalPageIsWrittenExclusivelyAndOpened) {
    Dialog d;
    MainDialog& m = d.make();
    m.ShowLegalPage();
    ASSERT_EQ(d.opener.opened.size(), 1);
    const QString page = d.opener.opened[0];
    EXPECT_TRUE(page.endsWith(".html"));
    EXPECT_TRUE(testing_support::readBytes(page).contains("Jean-loup Gailly and Mark Adler"));
    EXPECT_EQ(d.run.lists.entries(d.run.tempFilesList), std::vector<QString>{page});
    QFile::remove(page);
}

TEST(InstallerMainDialog, ContextMenuHoldsAboutAndLegal) {
    Dialog d;
    MainDialog& m = d.make();
    QStringList items;
    whenShown<QMenu>([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            items.append(action->text());
        menu->actions().last()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), m.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&m, &event);
    EXPECT_EQ(items, (QStringList{"&About...", "&Legal..."}));
    ASSERT_EQ(d.opener.opened.size(), 1);
    QFile::remove(d.opener.opened[0]);
}

// A package names its members as it likes: a line break would make a row of its own ("forged
// rows"), an escape would colour the text, and a right-to-left override would show the rest of
// the line backwards. Each member is one row, such characters are shown escaped, and a name
// holding a control character is refused with its cause; nothing is written under it.
TEST(InstallerMainDialog, MemberNamesAreOneRowEachAndCannotForgeTheText) {
    Dialog d;
    d.run.options.SelectableFileList = true;
    ZipMaker zip;
    for (const QByteArray& name :
         {QByteArray("forged\nSuccessfully completed the operation."),
          QByteArray("esc\x1b[31mred.txt"), QByteArray("ok.txt"),
          QByteArray("report\xe2\x80\xae"
                     "fdp.exe"),
          QByteArray("ls\xe2\x80\xa8Successfully completed the operation..txt"),
          QByteArray("ps\xe2\x80\xa9Successfully completed the operation..txt"),
          QByteArray("x\xd8\x9c"
                     "c.txt")}) {
        ZipMember m;
        m.name = name;
        m.data = "x";
        zip.members.push_back(m);
    }
    for (size_t damaged = 3; damaged < zip.members.size(); ++damaged)
        zip.members[damaged].declaredSize = 2; // so it is reported by name
    d.fromZip(zip);
    MainDialog m(d.run, d.services);
    const auto rows = [](const FileListModel& list) {
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row)
            shown.append(list.data(list.index(row), Qt::DisplayRole).toString());
        return shown;
    };
    const QString forged = "forged<U+000A>Successfully completed the operation.";
    const QString esc = "esc<U+001B>[31mred.txt", report = "report<U+202E>fdp.exe";
    // Line and paragraph separators break a line as a line feed does; the escape ends where the
    // name goes on.
    const QString ls = "ls<U+2028>Successfully completed the operation..txt";
    const QString ps = "ps<U+2029>Successfully completed the operation..txt";
    const QString mark = "x<U+061C>c.txt";
    QStringList listed, failureView;
    QTimer::singleShot(0, [&] {
        listed = rows(*m.plain);
        EXPECT_EQ(rows(*m.selectable), listed);
        m.extract1->click();
        failureView = rows(*m.selectable);
        m.cancel2->click();
    });
    EXPECT_EQ(m.run(), 0);
    EXPECT_EQ(listed, (QStringList{esc, forged, ls, "ok.txt", ps, report, mark}));
    // The failure view lists the members not written, each on its row, escaped.
    EXPECT_EQ(failureView, (QStringList{esc, forged, ls, ps, report, mark}));
    const QString control = ": its name holds a control character, which no file name may hold";
    const QString damaged = ": its data is damaged (its size or checksum is wrong)\r\n";
    ASSERT_FALSE(d.boxes.shown.isEmpty());
    EXPECT_EQ(d.boxes.shown.back().text, forged + control + "\r\n" + esc + control + "\r\n" +
                                             report + damaged + ls + damaged + ps + damaged + mark +
                                             damaged + d.run.texts[41]);
    EXPECT_EQ(QDir(d.destination).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{"ok.txt"});
}

// The package's title is the caption of its windows and boxes: as written, right-to-left
// override included, but on one line.
TEST(InstallerMainDialog, TitleIsTheCaptionOnOneLine) {
    Dialog d;
    d.run.options.title = "Setup\nSuccessfully completed the operation.\r\u2029\u202eexe.txt";
    const QString caption = "SetupSuccessfully completed the operation.\u202eexe.txt";
    MainDialog& m = d.make();
    EXPECT_EQ(m.windowTitle(), caption);
    QString boxCaption;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        boxCaption = box->windowTitle();
        box->buttons().front()->click();
    });
    QtMessageBoxes().show(&m, d.run.options.title, {"text"}, mb::Ok);
    EXPECT_EQ(boxCaption, caption);
}
