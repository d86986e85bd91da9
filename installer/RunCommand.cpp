/*
 * Expands the placeholders of a command, splits it into a file and parameters, and starts the
 * result. RunCommand drives the sequence: PrepareCommand builds the launch, the windows are
 * hidden, the starter launches the program, and the wait follows only with WaitThenRemoveFiles.
 * ProcessStarter keeps the QProcess of its last start, which waitForEnd then polls.
 */
#include "installer/RunCommand.h"

#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/PathUtils.h"
#include "installer/PrintableName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <cerrno>
#include <cstring>

namespace installer {

namespace {

// Counts one place more than the text may fill: the command is cut to 511 characters before its
// placeholders are replaced.
constexpr int kCommandSize = 512;

QString withSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// "/home/a/" gives "/home", while "/home" and "/" give an empty string, which withSlash turns back
// into "/".
QString parentOf(QString folder) {
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder.left(qMax(0, int(folder.lastIndexOf(u'/'))));
}

void setVisible(QWidget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

} // namespace

QStringList SplitParameters(const QString& parameters) {
    QStringList words;
    QString word;
    // `any` records that a word has begun even if it holds no characters, so "" yields an empty
    // argument while repeated blanks yield none. For example, a "b c" "" becomes three words: a, b
    // c and an empty one. A quote left open runs to the end of the text.
    bool quoted = false, any = false;
    for (const QChar c : parameters) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any) words.append(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.append(word);
    return words;
}

CommandLaunch PrepareCommand(const InstallerRun& run, const QString& command) {
    const QString p = withSlash(run.extraction.folder);
    const QString current = QDir::currentPath();
    const QString own = run.ownPath.left(run.ownPath.lastIndexOf(u'/') + 1);
    QString text = command.left(kCommandSize - 1);
    // The order matters, as the tokens are replaced one after another. "../" must come before
    // "./", which would otherwise match its last two characters, and "{S}/" before "{S}": the
    // first stands for the folder of ownPath, the second for ownPath itself.
    const struct {
        const char* token;
        QString value;
        bool rule;
    } placeholders[] = {
        {"><", p, true},
        {"{P}", p, true},
        {"../", withSlash(parentOf(current)), true},
        {"./", withSlash(current), true},
        {"{S}/", own, false},
        {"{S}", run.ownPath, false},
    };
    for (const auto& placeholder : placeholders)
        ReplaceToken(text, QString::fromLatin1(placeholder.token), placeholder.value, kCommandSize,
                     placeholder.rule);
    CommandLaunch launch;
    // The final slash is dropped, except for the root folder, where it is the whole path.
    launch.folder = p.size() > 1 ? p.left(p.size() - 1) : p;
    const int bar = int(text.indexOf(u'|'));
    launch.file = bar < 0 ? text : text.left(bar);
    launch.parameters = bar < 0 ? QString() : text.mid(bar + 1);
    // An absolute file stays as it is; a relative one is taken from the extraction folder.
    const QString path = QDir(launch.folder).filePath(launch.file);
    // A program runs itself; any other file (".inf" and ".reg" too) goes to its desktop
    // program, as their verbs mean nothing here.
    // A missing file is started itself, so its start fails with the system's own text.
    const QFileInfo info(path);
    if (!info.exists() || (info.isFile() && info.isExecutable())) {
        launch.program = path;
        launch.arguments = SplitParameters(launch.parameters);
    } else {
        // Only the path is handed over here; the parameters stay in launch.parameters and are not
        // passed on.
        launch.program = QStringLiteral("xdg-open");
        launch.arguments = {path};
    }
    return launch;
}

ProcessStarter::~ProcessStarter() {
    // Destroying a QProcess kills a program it is still running, so the starter must outlive a
    // program that is waited for. A detached one is not affected.
    delete process_;
}

bool ProcessStarter::start(const QString& program, const QStringList& arguments,
                           const QString& folder, bool wait, QString& error) {
    // Only a name with a slash is checked; a bare one such as xdg-open is left to the search in
    // PATH.
    if (program.contains(u'/') && !QFileInfo::exists(program)) {
        error = QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    delete process_;
    process_ = new QProcess;
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->setWorkingDirectory(folder);
    if (!wait) {
        // A detached start leaves the QProcess in the NotRunning state, so a later waitForEnd does
        // not wait for that program.
        const bool started = process_->startDetached();
        if (!started) error = process_->errorString();
        return started;
    }
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->start();
    if (!process_->waitForStarted()) {
        error = process_->errorString();
        return false;
    }
    return true;
}

void ProcessStarter::waitForEnd() {
    // Waiting in slices of 10 ms between rounds of events keeps the windows responsive and still
    // notices the end of the program.
    while (process_ && process_->state() != QProcess::NotRunning) {
        QCoreApplication::processEvents();
        process_->waitForFinished(10);
    }
    QCoreApplication::processEvents();
}

bool RunCommand(InstallerRun& run, const QString& command, ProgramStarter& starter,
                QWidget* dialog) {
    const CommandLaunch launch = PrepareCommand(run, command);
    setVisible(dialog, false);
    setVisible(run.owner, false);
    QString error;
    if (!starter.start(launch.program, launch.arguments, launch.folder,
                       run.options.WaitThenRemoveFiles, error)) {
        // The windows come back before the message, so that it has a visible dialog to stand over.
        setVisible(dialog, !run.silent);
        setVisible(run.owner, !run.silent);
        // The system's text alone does not say which file it is about.
        const QString file = PrintableName(QDir(launch.folder).filePath(launch.file));
        run.boxes->show(dialog, run.texts[35], {file + QStringLiteral(": ") + error},
                        mb::Ok | mb::IconWarning);
        return false;
    }
    if (run.options.WaitThenRemoveFiles) {
        starter.waitForEnd();
        // The end of the program is not enough: the return is held back until setupEngineBusy
        // gives false, while events go on being handled.
        while (run.setupEngineBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    }
    return true;
}

} // namespace installer
