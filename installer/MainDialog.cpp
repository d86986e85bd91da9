/*
 * Builds the main window and drives a run from the listing to a single result, 1 or 0. run()
 * prepares the controls, fills both file lists and asks the package's question, then either
 * extracts at once or waits for the user. Extract_Click does the extraction and picks one of three
 * endings: log and command after success, roll-back after a cancel, or a reduced view of the
 * window after a failure. Endings chosen in code go through finish(), which stores the result that
 * run() returns; options, texts and progress are shared through run_.
 */
#include "installer/MainDialog.h"

#include "installer/ArchiveListing.h"
#include "installer/DesktopEntry.h"
#include "installer/DesktopOpener.h"
#include "installer/ExtractDialog.h"
#include "installer/Extraction.h"
#include "installer/FolderBrowser.h"
#include "installer/InstallLog.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/OutputFiles.h"
#include "installer/PathUtils.h"
#include "installer/PrintableName.h"
#include "installer/ResultMessages.h"
#include "installer/Rollback.h"
#include "installer/RunCheckboxText.h"
#include "installer/RunCommand.h"
#include "installer/UrlText.h"
#include "installer/WindowUtils.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <algorithm>
#include <unistd.h>
#include <vector>

// The legal page lives in this static library's resources.
static void initResources() {
    // The macro declares a function of its own, so it has to be used outside any namespace.
    Q_INIT_RESOURCE(installer);
}

namespace installer {

namespace {

constexpr int kMakerLinkId = 105, kLegalLinkId = 107;
const QString kMakerAddress = QStringLiteral("https://example.org/installer");

// Dialog units of the 8-point dialog font to pixels.
QRect dlu(int x, int y, int w, int h) {
    // Integer division drops the fraction: the window's 263 by 142 units become 394 by 230 pixels.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

// Hands the widget back with its own type, so that creating, placing and storing it fit in one
// expression.
template <typename W>
W* place(W* widget, QRect geometry) {
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

// Asks xdg-mime for the default handler's desktop file, finds that file in the applications
// folders and reads its entry. On any failure it returns false and leaves both arguments as they
// were.
bool XdgArchiver::FindArchiver(QString& exec, QString& name) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {"query", "default", "application/zip"});
    // False both when xdg-mime cannot be started and when it takes longer than three seconds, so a
    // hanging query cannot hold the dialog back for good.
    if (!query.waitForFinished(3000)) return false;
    const QString desktopFile = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile);
    DesktopEntry entry;
    if (desktopFile.isEmpty() || path.isEmpty() || !ReadDesktopEntry(path, entry)) return false;
    exec = entry.exec;
    name = entry.name.left(19);
    return true;
}

// Creates every control at a fixed place, without captions; SetMainCaptions and InitMainDialog
// supply the texts and decide what is visible. The children belong to the dialog through Qt's
// parent links, so nothing here needs deleting.
MainDialog::MainDialog(InstallerRun& run, MainDialogServices& services)
    : QDialog(run.owner), run_(run), services_(services) {
    setObjectName(QStringLiteral("MAINDIALOG"));
    setFixedSize(dlu(0, 0, 263, 142).size());
    icon106 = place(new QLabel(this), dlu(4, 10, 18, 20));
    label100 = place(new QLabel(this), dlu(35, 6, 144, 8));
    label100->setAlignment(Qt::AlignCenter);
    field101 = place(new QLineEdit(this), dlu(32, 18, 150, 12));
    browse775 = place(new QPushButton(QStringLiteral("..."), this), dlu(184, 18, 15, 12));
    label104 = place(new QLabel(this), dlu(9, 33, 188, 11));
    label104->setAlignment(Qt::AlignCenter);
    info303 = place(new QTextEdit(this), dlu(4, 36, 197, 51));
    info303->setReadOnly(true);
    info303->hide();
    plain = new FileListModel(this);
    selectable = new FileListModel(this);
    list302 = place(new QListView(this), dlu(4, 45, 193, 43));
    list302->setModel(plain);
    // Lies exactly over list302: one of the two is shown at a time, this one when the user may
    // choose files.
    list301 = place(new QListView(this), dlu(4, 45, 193, 43));
    list301->setModel(selectable);
    list301->setSelectionMode(QAbstractItemView::ExtendedSelection);
    group509 = place(new QGroupBox(this), dlu(4, 89, 193, 23));
    confirm503 = place(new QRadioButton(this), dlu(10, 100, 60, 9));
    skip502 = place(new QRadioButton(this), dlu(70, 100, 60, 9));
    overwrite501 = place(new QRadioButton(this), dlu(130, 100, 60, 9));
    run1007 = place(new QCheckBox(this), dlu(4, 114, 193, 12));
    // Stays disabled unless InitMainDialog finds both a command to run and a visible box.
    run1007->setEnabled(false);
    link105 = Zel_URLText::create(this, kMakerLinkId, {}, true, *run.opener);
    link107 = Zel_URLText::create(this, kLegalLinkId, QStringLiteral("Legal#~"), true, *run.opener);
    // The link may be null, so each use of link105 and link107 is guarded.
    if (link105) link105->setGeometry(dlu(5, 131, 252, 9));
    if (link107) {
        link107->setGeometry(dlu(218, 119, 36, 9));
        connect(link107, &Zel_URLText::notify, this, [this](int id) {
            if (id == kLegalLinkId) ShowLegalPage();
        });
    }
    extract1 = place(new QPushButton(this), dlu(211, 6, 47, 16));
    cancel2 = place(new QPushButton(this), dlu(211, 26, 47, 16));
    about103 = place(new QPushButton(this), dlu(211, 49, 47, 16));
    help9 = place(new QPushButton(this), dlu(211, 72, 47, 16));
    openWith10 = place(new QPushButton(this), dlu(208, 93, 53, 24));
    // With a buddy, a label's "&" marks its shortcut instead of showing.
    label100->setBuddy(field101);
    label104->setBuddy(list301);
    extract1->setDefault(true);
    connect(extract1, &QPushButton::clicked, this, &MainDialog::Extract_Click);
    connect(cancel2, &QPushButton::clicked, this, [this] { finish(0); });
    connect(about103, &QPushButton::clicked, this, &MainDialog::ShowAbout);
    connect(help9, &QPushButton::clicked, this, &MainDialog::Help_Click);
    connect(openWith10, &QPushButton::clicked, this, &MainDialog::OpenWith_Click);
    connect(browse775, &QPushButton::clicked, this, &MainDialog::Browse_Click);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one.
    connect(list301->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainDialog::syncSelection);
}

MainDialog::~MainDialog() = default;

// Looking the icon up in the desktop's theme costs more than the rest of the dialog, and a
// scripted or automatic run never shows it.
void MainDialog::showEvent(QShowEvent* event) {
    // Filled on the first show only; later shows, such as the one after a failed extraction, keep
    // the pixmap.
    if (icon106->pixmap().isNull())
        icon106->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(24, 24));
    QDialog::showEvent(event);
}

bool MainDialog::willRunCommand() const {
    return run_.options.runCommand;
}

void MainDialog::SetMainCaptions() {
    const TextStrings& t = run_.texts;
    setWindowTitle(CaptionText(run_.options.title));
    extract1->setText(t[5]);
    cancel2->setText(t[6]);
    help9->setText(t[7]);
    about103->setText(t[8]);
    label100->setText(t[20]);
    label104->setText(t[21]);
    group509->setTitle(t[24]);
    confirm503->setText(t[25]);
    skip502->setText(t[26]);
    overwrite501->setText(t[27]);
    if (link105) link105->setText(t[22] + u'#' + kMakerAddress);
    QString name;
    // A scripted run never shows the dialog, and asking the desktop takes a second.
    const bool found =
        !run_.silent && services_.archiver && services_.archiver->FindArchiver(archiverExec_, name);
    // A copy, because replace() changes the string in place and the run's texts must stay as they
    // are.
    QString openWith = t[11];
    openWith10->setText(openWith.replace(QStringLiteral("%s"), found ? name : QString()));
    // An empty archiverExec_ is the sign for "no archiver", which InitMainDialog uses to hide the
    // button.
    if (!found) archiverExec_.clear();
}

// Applies the options to the controls. The captions come first because they also look up the
// archiver, and closeGaps comes last because it places things by what is shown.
void MainDialog::InitMainDialog() {
    const InstallerOptions& o = run_.options;
    const TextStrings& t = run_.texts;
    CenterOnDesktop(this);
    SetMainCaptions();
    if (willRunCommand()) {
        run1007->setEnabled(o.RunCheckboxVisible);
        showRunText();
        run1007->setChecked(true);
    }
    field101->setText(o.extractionFolder);
    if (o.InfoTextView) {
        list302->hide();
        list301->hide();
        label104->hide();
        info303->show();
        // The first text available wins: the package's info text, else its question, else the
        // installer's own text 63.
        info303->setPlainText(o.infoPresent       ? o.infoText
                              : o.questionPresent ? o.questionText
                                                  : t[63]);
    } else {
        list301->setVisible(o.SelectableFileList);
        list302->setVisible(!o.SelectableFileList);
    }
    (o.OverwriteMode == OverwriteAll    ? overwrite501
     : o.OverwriteMode == OverwriteSkip ? skip502
                                        : confirm503)
        ->setChecked(true);
    run1007->setVisible(o.RunCheckboxVisible);
    for (QWidget* w : {static_cast<QWidget*>(group509), static_cast<QWidget*>(confirm503),
                       static_cast<QWidget*>(skip502), static_cast<QWidget*>(overwrite501)})
        w->setVisible(o.OverwriteGroupVisible);
    openWith10->setVisible(!archiverExec_.isEmpty() && !o.HideOpenWith);
    closeGaps();
}

// The box must name the file that runs, on its one line, its start and its end in view.
void MainDialog::showRunText() {
    // The style tells how much of the box's width is left for text beside the check mark, so the
    // fitting follows the theme and not a fixed number.
    QStyleOptionButton option;
    option.initFrom(run1007);
    const int width =
        run1007->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, run1007).width();
    run1007->setText(FittedRunCheckboxText(RunCheckboxTextOf(run_.texts, run_.options.command),
                                           run1007->fontMetrics(), width));
}

// Gives the lists and the info text the room of hidden controls. In pixels, the checkbox covers
// rows 185 to 203 and the overwrite group 144 to 180. With only the group shown, it moves down 23
// to start at 167 and the lists end at 164; with only the checkbox they end at 182, with neither
// at 200.
void MainDialog::closeGaps() {
    const bool checkShown = run_.options.RunCheckboxVisible;
    const bool groupShown = run_.options.OverwriteGroupVisible;
    if (!checkShown && groupShown) {
        const int down = run1007->geometry().bottom() - group509->geometry().bottom();
        for (QWidget* w : {static_cast<QWidget*>(group509), static_cast<QWidget*>(confirm503),
                           static_cast<QWidget*>(skip502), static_cast<QWidget*>(overwrite501)})
            w->move(w->x(), w->y() + down);
    }
    // With both shown the constructor's layout has no gap to close.
    if (checkShown && groupShown) return;
    const int bottom = groupShown   ? group509->geometry().top() - 3
                       : checkShown ? run1007->geometry().top() - 3
                                    : run1007->geometry().bottom() - 3;
    for (QWidget* w : {static_cast<QWidget*>(list301), static_cast<QWidget*>(list302),
                       static_cast<QWidget*>(info303)}) {
        QRect r = w->geometry();
        r.setBottom(bottom);
        w->setGeometry(r);
    }
}

// From the selection's ranges: asking the view row by row costs a search per row.
void MainDialog::syncSelection() {
    std::vector<bool> chosen(size_t(selectable->rowCount()), false);
    for (const QItemSelectionRange& range : list301->selectionModel()->selection())
        for (int row = std::max(range.top(), 0); row <= range.bottom() && row < int(chosen.size());
             ++row)
            chosen[size_t(row)] = true;
    // Writes the unselected rows too, so that a row the user has just deselected is cleared in the
    // model.
    for (int row = 0; row < int(chosen.size()); ++row)
        selectable->setSelected(row, chosen[size_t(row)]);
}

// Returns 0 without showing the dialog when the archive cannot be listed or the question is
// declined.
int MainDialog::run() {
    InitMainDialog();
    if (!FillFileLists(run_, this, *plain, *selectable)) {
        const QString& problem = run_.archive.problem;
        QStringList lines{run_.texts[37]};
        if (!problem.isEmpty()) lines.append(problem);
        run_.boxes->show(this, run_.options.title, lines, mb::Ok | mb::IconError);
        return 0;
    }
    list301->selectAll();
    // Called directly as well, so the model matches the view even if selectAll emitted no change.
    syncSelection();
    CreateExtractionLists(run_);
    if (run_.options.questionPresent) {
        // Owned by run_.owner and not by this dialog, which is not on the screen yet.
        const int reply = run_.boxes->show(run_.owner, run_.options.title,
                                           {run_.options.questionText}, run_.options.questionStyle);
        // Only No and Cancel decline. A scripted run's boxes answer with the first button, so a
        // Yes/No question counts as Yes and the run goes on.
        if (reply == mb::IdNo || reply == mb::IdCancel) return 0;
    }
    if (run_.options.AutoExtract) {
        Extract_Click();
        // done() called before exec() would not stop exec() from opening the window, so finished_
        // has to be checked. It is still false after a failure in a run that is not scripted, and
        // then the failure view below waits for the user.
        if (finished_) return result_;
    }
    show();
    exec();
    // Not exec()'s value: closing the window or pressing Esc bypasses finish(), and result_ then
    // still holds its 0.
    return result_;
}

void MainDialog::finish(int result) {
    // Both fields are set before done(), because an automatic extraction has no exec() running
    // that could pass the result on.
    finished_ = true;
    result_ = result;
    done(result);
}

// Runs the whole extraction inside the click. It ends through finish(), except after a failure in
// a run that is not scripted, which leaves the dialog open.
void MainDialog::Extract_Click() {
    // Nothing can be clicked a second time or changed while ExtractArchive runs. The failure view
    // enables the controls again; the other endings close the dialog.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EnableChild(child, false);
    if (run_.options.AutoExtract) hide();
    ExtractionRequest request;
    request.dialog = this;
    request.folderField = field101->text().left(259);
    // A folder counts as the user's choice if /d named it or if the field no longer holds the text
    // InitMainDialog put there.
    request.folderNamed = run_.folderNamed || field101->text() != run_.options.extractionFolder;
    request.overwriteMode = confirm503->isChecked()     ? OverwriteConfirm
                            : overwrite501->isChecked() ? OverwriteAll
                                                        : OverwriteSkip;
    request.selectable = selectable;
    const int code = ExtractArchive(run_, request, *services_.dialogs, *services_.output);
    if (ShowExtractionResult(run_, code, this)) {
        // The log is written before the command runs and before any roll-back.
        if (run_.options.InstallLog) WriteInstallLog(run_, *services_.output);
        if (run_.options.successBox)
            run_.boxes->show(this, run_.options.title, {run_.texts[46]},
                             mb::Ok | mb::IconInformation);
        // True when there is no command, so a plain extraction succeeds. If the command fails to
        // start, a scripted run finishes with 0, which WinMain turns into exit code 1; otherwise
        // the result stays 1, since the files were extracted.
        bool started = true;
        // A hidden checkbox cannot veto the command; only a visible one that the user cleared
        // does.
        if (willRunCommand() && (run1007->isChecked() || !run_.options.RunCheckboxVisible)) {
            started = RunCommand(run_, run_.options.command, *services_.starter, this);
            // Has to follow RunCommand, which may need the extracted files that the roll-back
            // takes away.
            if (run_.options.WaitThenRemoveFiles) RollBackExtraction(run_);
        }
        // A script must learn that the setup it asked for did not start.
        return finish(started || !run_.silent ? 1 : 0);
    }
    if (code == result::Cancelled) {
        hide();
        RollBackExtraction(run_);
        return finish(0);
    }
    // Unlike a cancel, a failure does not call for a roll-back here; only empty folders are
    // cleared away.
    RemoveEmptyFolders(run_);
    // A scripted run ends here with its message on standard error: nobody would close the
    // failure view.
    if (run_.silent) {
        hide();
        return finish(0);
    }
    showFailureView();
}

// Leaves the window open for looking only: everything is enabled, then whatever could start or
// change an extraction is disabled again. Cancel, About, Help, the links and the file list stay
// usable.
void MainDialog::showFailureView() {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EnableChild(child, true);
    // Shown even if the package offered no selection or showed its info text instead, so list302
    // and info303, which share its place, are hidden.
    list301->show();
    label104->show();
    list302->hide();
    info303->hide();
    for (QWidget* w : {static_cast<QWidget*>(extract1), static_cast<QWidget*>(field101),
                       static_cast<QWidget*>(group509), static_cast<QWidget*>(confirm503),
                       static_cast<QWidget*>(skip502), static_cast<QWidget*>(overwrite501),
                       static_cast<QWidget*>(browse775), static_cast<QWidget*>(label100),
                       static_cast<QWidget*>(run1007)})
        EnableChild(w, false);
    // An automatic extraction had hidden the dialog.
    show();
    cancel2->setFocus();
}

void MainDialog::ShowAbout() {
    const TextStrings& t = run_.texts;
    QStringList lines;
    // The empty string adds a blank line between the package's text and the installer's own.
    if (run_.options.aboutPresent) lines << run_.options.aboutText << QString();
    lines << t[63];
    if (run_.options.aboutAddition) lines << QString() << t[64];
    run_.boxes->show(this, t[61], lines, mb::Ok | mb::IconInformation);
}

void MainDialog::Help_Click() {
    run_.boxes->show(this, run_.texts[62], {run_.texts[65]}, mb::Ok | mb::IconInformation);
}

void MainDialog::OpenWith_Click() {
    QString error;
    const QStringList command = ExecArguments(archiverExec_, run_.ownPath);
    // An empty command means no program to start and ends in the error box, as a failed start
    // does. After a start the run finishes with 1 although this dialog extracted nothing.
    if (!command.isEmpty() && services_.starter->start(command.front(), command.mid(1),
                                                       QStringLiteral("."), false, error))
        return finish(1);
    run_.boxes->show(this, run_.options.title, {run_.texts[32]}, mb::Ok | mb::IconError);
}

void MainDialog::Browse_Click() {
    QString field = field101->text().left(255);
    // BrowseFolder works on the copy, so the field keeps its text unless a folder was chosen.
    if (BrowseFolder(run_, this, field)) field101->setText(field);
}

// Copies the page out of the resources into a temporary file, because the opener is given a path.
// Each call makes a new file, and run_.tempFilesList must already exist, as it does once WinMain
// has reached the dialog.
void MainDialog::ShowLegalPage() {
    // Without this the linker can drop a static library's resources, and the page would not be
    // found.
    initResources();
    QFile page(QStringLiteral(":/installer/legal.html"));
    if (!page.open(QIODevice::ReadOnly)) return;
    // A name nobody can take first: the file is created exclusively.
    QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/sfxlegalXXXXXX.html"));
    // The 5 is the length of ".html", which follows the six X; the call writes the name it picked
    // into the buffer, so the path is taken from it afterwards.
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0) return;
    const QByteArray bytes = page.readAll();
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    const QString path = QFile::decodeName(name);
    // Listed even after a short write, so that the end of the run deletes the incomplete file too;
    // only a complete page is opened.
    run_.lists.ListAdd(run_.tempFilesList, path);
    if (written) run_.opener->open(path);
}

void MainDialog::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(run_.texts[8] + QStringLiteral("..."), this, &MainDialog::ShowAbout);
    menu.addAction(QStringLiteral("&Legal..."), this, &MainDialog::ShowLegalPage);
    menu.exec(event->globalPos());
}

int RunMainDialog(InstallerRun& run, MainDialogServices& services) {
    MainDialog dialog(run, services);
    return dialog.run();
}

// The services can live on the stack because the call below returns only when the dialog is over.
int RunMainDialog(InstallerRun& run) {
    ExtractingDialogs dialogs;
    DiskOutputFiles output;
    ProcessStarter starter;
    XdgArchiver archiver;
    MainDialogServices services{&dialogs, &output, &starter, &archiver};
    return RunMainDialog(run, services);
}

} // namespace installer
