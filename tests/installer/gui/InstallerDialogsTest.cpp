// The progress dialog with its overwrite question, the password dialog and the folder browser
// with its new-folder dialog, on the offscreen platform.
#include "installer/ExtractDialog.h"
#include "installer/FolderBrowser.h"
#include "installer/PasswordDialog.h"
#include "installer/PathUtils.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/installer/support/WhenShown.h"
#include "tests/support/QtPrint.h"
#include "tests/support/WaitFor.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;

namespace {

// The progress view and the question share one dialog, so the dialog being visible is not enough.
// The Yes button shows only while a question is up.
bool questionUp(ExtractDialog* d) {
    return d->Yes->isVisible();
}

// Answers the next overwrite question with `button` (the tick set to `tick` first).
void answerQuestion(std::function<QPushButton*(ExtractDialog*)> button, bool tick,
                    QString* caption = nullptr) {
    // This has to be set up before the question is asked, since asking blocks until a button is
    // clicked. The captures are copies because the function has returned by the time they are
    // used; only the caption points to the caller's variable, which must still exist then. The
    // tick is set before the click, as the click ends the question.
    whenShown<ExtractDialog>(
        [=](ExtractDialog* d) {
            if (caption) *caption = d->windowTitle();
            d->dontAskAgain->setChecked(tick);
            button(d)->click();
        },
        questionUp);
}

} // namespace

TEST(InstallerDialogs, QuestionAnswersAndItsCaption) {
    ExtractionRun x;
    ExtractingDialogs dialogs;
    dialogs.openProgress(x.run, nullptr, true);
    ASSERT_TRUE(dialogs.dialog()->isVisible());
    struct Case {
        // The tick adds 20 to the plain answer: 0 and 1 for this file become 20 and 21 for the
        // ones to come.
        bool yes, tick;
        int expected;
    } cases[] = {{true, false, 0}, {false, false, 1}, {true, true, 20}, {false, true, 21}};
    for (const Case& c : cases) {
        QString caption;
        answerQuestion([yes = c.yes](ExtractDialog* d) { return yes ? d->Yes : d->No; }, c.tick,
                       &caption);
        EXPECT_EQ(dialogs.question(x.run, "/srv/Pkg/setup.exe"), c.expected);
        // Only the last part of the path reaches the caption, not the folder.
        EXPECT_EQ(caption, "setup.exe...already exists, overwrite?");
        // Back in the progress view, with the tick kept for the next question.
        EXPECT_TRUE(dialogs.dialog()->Cancel->isVisible());
        EXPECT_FALSE(dialogs.dialog()->Yes->isVisible());
        EXPECT_EQ(dialogs.dialog()->dontAskAgain->isChecked(), c.tick);
    }
    EXPECT_EQ(dialogs.dialog()->label->text(), "Currently extracting: ");
    EXPECT_EQ(dialogs.dialog()->product->text(), "Tessaly");
    EXPECT_FALSE(dialogs.dialog()->product->isEnabled());
    dialogs.closeProgress();
    // Closing gives up the dialog, so pointers to its widgets must not be used from here on.
    EXPECT_EQ(dialogs.dialog(), nullptr);
}

// Without a progress window the dialog still exists but stays hidden. A question brings it up for
// as long as it needs an answer and then hides it again.
TEST(InstallerDialogs, QuestionShowsEvenWithoutTheProgressWindow) {
    ExtractionRun x;
    x.run.options.progressWindow = false;
    ExtractingDialogs dialogs;
    dialogs.openProgress(x.run, nullptr, false);
    EXPECT_FALSE(dialogs.dialog()->isVisible());
    bool visibleWhenAsked = false;
    whenShown<ExtractDialog>(
        [&](ExtractDialog* d) {
            // Visibility is noted inside the callback, because the dialog is hidden again once the
            // question returns.
            visibleWhenAsked = d->isVisible();
            d->Yes->click();
        },
        questionUp);
    EXPECT_EQ(dialogs.question(x.run, "/srv/Pkg/a.txt"), answer::Yes);
    EXPECT_TRUE(visibleWhenAsked);
    EXPECT_FALSE(dialogs.dialog()->isVisible());
}

TEST(InstallerDialogs, CancelDuringProgress) {
    ExtractionRun x;
    ExtractingDialogs dialogs;
    dialogs.openProgress(x.run, nullptr, true);
    // False means carry on; true tells the extraction that the user has cancelled.
    EXPECT_FALSE(dialogs.progress(x.run, "/srv/a.txt", 100));
    EXPECT_EQ(dialogs.dialog()->progress->value(), 100);
    EXPECT_EQ(dialogs.dialog()->name->text(), "/srv/a.txt");
    // The click is handled on a later block, once the progress step lets events run again.
    QMetaObject::invokeMethod(dialogs.dialog()->Cancel, &QPushButton::click, Qt::QueuedConnection);
    // Calling progress again and again stands in for the further blocks of a real extraction,
    // until one of the calls reports the click.
    EXPECT_TRUE(
        testing_support::waitFor([&] { return dialogs.progress(x.run, "/srv/a.txt", 200); }));
    EXPECT_EQ(dialogs.dialog()->label->text(), "Aborting. . .");
    EXPECT_FALSE(dialogs.dialog()->Cancel->isEnabled());
}

// The label's texts are the package's, each on its one line and drawn as written: a line break
// escaped as in a name, markup shown as its characters.
TEST(InstallerDialogs, ProgressLabelKeepsThePackagesTextsOnOneLine) {
    ExtractionRun x;
    QStringList texts = defaultTextStrings();
    texts[45] = "Currently\nextracting: <b>a</b>";
    texts[4] = "Aborting\u2028Successfully completed the operation.";
    // The changed texts have to be in the run before openProgress, which builds the dialog from
    // them.
    x.setTexts(texts);
    ExtractingDialogs dialogs;
    dialogs.openProgress(x.run, nullptr, true);
    QLabel* label = dialogs.dialog()->label;
    // The line break turns into its code point in angle brackets, while the tags stay as typed.
    // The plain text format asked for next keeps the label from taking them as markup.
    EXPECT_EQ(label->text(), "Currently<U+000A>extracting: <b>a</b>");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    dialogs.dialog()->Cancel->click();
    // The second text takes the label's place as soon as Cancel is clicked, and it is escaped in
    // the same way.
    EXPECT_EQ(label->text(), "Aborting<U+2028>Successfully completed the operation.");
}

namespace {

// Counts the paint events of one window's widgets.
struct PaintCounter : QObject {
    // Paint events go to each child widget separately, so a filter on the window alone would miss
    // the bar and the name field. Installed on the application, it sees them all and picks out
    // those of one window.
    explicit PaintCounter(QWidget* window) : window(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->window() == window) ++paints;
        // False lets the event go on to its widget; true would stop the painting that is being
        // counted.
        return false;
    }
    QWidget* window;
    int paints = 0;
};

} // namespace

// Members of a few bytes come by the thousand a second: the window keeps to its own pace.
TEST(InstallerDialogs, ShownProgressIsRedrawnAtABoundedPace) {
    ExtractionRun x;
    ExtractingDialogs dialogs;
    dialogs.openProgress(x.run, nullptr, true);
    // Pending events are handled before counting starts, so the window's first full drawing is
    // less likely to be charged to the loop.
    QCoreApplication::processEvents();
    PaintCounter counter(dialogs.dialog());
    QElapsedTimer timer;
    timer.start();
    constexpr int kBlocks = 20000;
    // Each step has a new name and a value scaled to the bar's range, so there is something to
    // redraw at nearly every call. The product is taken in 64 bits to keep it from overflowing,
    // and the last block lands exactly on the full range.
    for (int block = 1; block <= kBlocks; ++block)
        dialogs.progress(x.run, QStringLiteral("/srv/file%1.txt").arg(block),
                         int(int64_t(block) * kProgressRange / kBlocks));
    // A pace is 30 ms, and the extra one covers the redraw at the start. A loop of 300 ms has 11
    // paces and may paint at most 22 times.
    const int64_t paces = timer.elapsed() / 30 + 1;
    // A window that was never redrawn would also meet the upper bound, so this check rules that
    // out.
    EXPECT_GT(counter.paints, 0);
    // The bar and the name field, each at most once a pace.
    EXPECT_LE(counter.paints, 2 * paces) << timer.elapsed() << " ms";
    // Only some progress is asked for, not the final value, since the last updates may fall inside
    // a pace that has not ended.
    EXPECT_GT(dialogs.dialog()->progress->value(), 0);
    EXPECT_TRUE(dialogs.dialog()->name->text().startsWith("/srv/file"));
}

// Escape counts as a plain No for this one file. The tick is set but not honoured, unlike with the
// No button, and the run itself goes on: the next progress call still returns false.
TEST(InstallerDialogs, EscapeOnTheQuestionKeepsTheFileAndCancelUsable) {
    ExtractionRun x;
    ExtractingDialogs dialogs;
    dialogs.openProgress(x.run, nullptr, true);
    whenShown<ExtractDialog>(
        [](ExtractDialog* d) {
            d->dontAskAgain->setChecked(true);
            QTest::keyClick(d, Qt::Key_Escape);
        },
        questionUp);
    EXPECT_EQ(dialogs.question(x.run, "/srv/Pkg/a.txt"), answer::No);
    EXPECT_FALSE(x.run.extraction.dontAskAgain);
    EXPECT_TRUE(dialogs.dialog()->Cancel->isVisible());
    EXPECT_TRUE(dialogs.dialog()->Cancel->isEnabled());
    EXPECT_FALSE(dialogs.progress(x.run, "/srv/Pkg/b.txt", 10));
}

// The first two rows begin with unusual characters that must come back as part of the password,
// not be taken for a button. Skip and Cancel return an empty text although something was typed.
TEST(InstallerDialogs, PasswordButtonsTravelApartFromTheText) {
    ExtractionRun x;
    x.run.extraction.currentName = "docs/secret.txt";
    struct Case {
        QString typed;
        int button; // 0 OK, 1 Skip, 2 Cancel
        PasswordAnswer::Button expected;
    } cases[] = {
        {QString::fromUtf8("\xc2\xacsecret"), 0, PasswordAnswer::Ok},
        {QString::fromUtf8("\xc2\xad") + "hyphen", 0, PasswordAnswer::Ok},
        {"ignored", 1, PasswordAnswer::Skip},
        {"ignored", 2, PasswordAnswer::CancelAll},
    };
    for (const Case& c : cases) {
        QString caption;
        // The reply is prepared before ask, which blocks until a button is clicked. The caption is
        // read while the dialog is up.
        whenShown<PasswordDialog>([&](PasswordDialog* d) {
            caption = d->windowTitle();
            d->password->setText(c.typed);
            (c.button == 0 ? d->OK : c.button == 1 ? d->Skip : d->Cancel)->click();
        });
        PasswordDialog dialog(x.run, nullptr);
        const PasswordAnswer reply = dialog.ask();
        EXPECT_EQ(reply.button, c.expected);
        EXPECT_EQ(reply.text, c.button == 0 ? c.typed : QString());
        EXPECT_EQ(caption, "Please enter the password for docs/secret.txt");
        EXPECT_EQ(dialog.password->echoMode(), QLineEdit::Password);
    }
}

// A full path is taken as typed, while a relative one is put below the current folder, so
// "deeper/new" lands in "setup/deeper/new/". The result ends in a slash, whether or not the folder
// exists.
TEST(InstallerDialogs, NewFolderNamesTheFolderTyped) {
    ExtractionRun x;
    const QString setup = x.temp.file("setup/");
    QDir().mkpath(setup + "existing");
    struct Case {
        QString typed, expected;
    } cases[] = {
        {setup + "new", setup + "new/"},       {"new", setup + "new/"},
        {"deeper/new", setup + "deeper/new/"}, {setup + "existing", setup + "existing/"},
        {"existing", setup + "existing/"},
    };
    for (const Case& c : cases) {
        // BrowseFolder replaces the field on success, so each row starts again from the same
        // folder.
        QString field = setup;
        // Both replies are prepared up front because BrowseFolder blocks. The click on New waits
        // until the button is enabled, and that click opens the dialog the second reply is for.
        whenShown<FolderBrowser>([](FolderBrowser* b) { b->New->click(); },
                                 [](FolderBrowser* b) { return b->New->isEnabled(); });
        whenShown<NewFolderDialog>([&](NewFolderDialog* d) {
            EXPECT_EQ(d->currentFolder->text(), setup);
            d->name->setText(c.typed);
            d->OK->click();
        });
        EXPECT_TRUE(BrowseFolder(x.run, nullptr, field)) << qPrintable(c.typed);
        EXPECT_EQ(field, c.expected) << qPrintable(c.typed);
    }
    EXPECT_FALSE(QFile::exists(setup + "new")); // nothing is made here
}

// Three rounds share one field: a selection that changes it, then a cancel in the browser and a
// cancel in the new-folder dialog, which both leave it as it was.
TEST(InstallerDialogs, BrowserSelectionAndCancels) {
    ExtractionRun x;
    const QString setup = x.temp.file("setup");
    QDir().mkpath(setup + "/sub");
    QString field = setup + "/";
    QString status;
    whenShown<FolderBrowser>(
        [&](FolderBrowser* b) {
            b->selectPath(setup + "/sub");
            status = b->status->text();
            b->OK->click();
        },
        [](FolderBrowser* b) { return b->OK->isEnabled(); });
    EXPECT_TRUE(BrowseFolder(x.run, nullptr, field));
    EXPECT_EQ(field, setup + "/sub/");
    // The status line shows the shortened path. The temporary folder's name differs from run to
    // run, so the expected text is computed with CompactPath instead of being written out.
    QString compacted = setup + "/sub";
    CompactPath(compacted);
    EXPECT_EQ(status, compacted);

    whenShown<FolderBrowser>([](FolderBrowser* b) { b->Cancel->click(); });
    EXPECT_FALSE(BrowseFolder(x.run, nullptr, field));
    EXPECT_EQ(field, setup + "/sub/");

    whenShown<FolderBrowser>([](FolderBrowser* b) { b->New->click(); },
                             [](FolderBrowser* b) { return b->New->isEnabled(); });
    whenShown<NewFolderDialog>([](NewFolderDialog* d) {
        d->name->setText("never");
        d->Cancel->click();
    });
    // Only the inner dialog's Cancel is clicked, yet BrowseFolder returns false: cancelling the
    // new folder ends the browsing too, and the typed name is dropped.
    EXPECT_FALSE(BrowseFolder(x.run, nullptr, field));
    EXPECT_EQ(field, setup + "/sub/");
}

// Runs a whole extraction with the real dialogs: the question comes up for the existing file, Yes
// replaces it, and the dialog is gone by the time the extraction returns.
TEST(InstallerDialogs, RealDialogsAnswerAnOverwriteQuestion) {
    ExtractionRun x;
    x.fromTree({{"keep.txt", "new keep"}});
    QDir().mkpath(x.destination);
    x.temp.write("dest/keep.txt", "old keep");
    ASSERT_TRUE(x.list());
    ExtractingDialogs dialogs;
    answerQuestion([](ExtractDialog* d) { return d->Yes; }, false);
    EXPECT_EQ(x.extract(OverwriteConfirm, dialogs), result::Ok);
    EXPECT_EQ(x.out("keep.txt"), "new keep");
    EXPECT_EQ(dialogs.dialog(), nullptr);
}

TEST(InstallerDialogs, RealDialogsCancelMidMember) {
    ExtractionRun x;
    // Random bytes stay large when packed, so the member takes many blocks and leaves time for a
    // cancel in its middle.
    QByteArray big(3000000, '\0');
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(big.data()), big.size() / 4);
    x.fromTree({{"big.bin", big}});
    ASSERT_TRUE(x.list());
    ExtractingDialogs dialogs;
    // Waiting for a bar above zero makes sure the click comes after some of the member has been
    // handled, not before the start.
    whenShown<ExtractDialog>([](ExtractDialog* d) { d->Cancel->click(); },
                             [](ExtractDialog* d) { return d->progress->value() > 0; });
    EXPECT_EQ(x.extract(OverwriteAll, dialogs), result::Cancelled);
    // The unfinished file must not stay under its final name, nor may any temporary file remain.
    EXPECT_FALSE(QFile::exists(x.destination + "/big.bin"));
    EXPECT_TRUE(x.leftovers().isEmpty());
}
