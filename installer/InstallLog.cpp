/*
 * Builds the text record of a run and stores it as install.log in the extraction folder.
 * WriteInstallLog opens the output first, then fills it with the bytes from InstallLogBytes, and
 * ends the handle with either a commit or a discard.
 */
#include "installer/InstallLog.h"

#include "installer/InstallerRun.h"
#include "installer/OutputFiles.h"
#include "installer/PrintableName.h"

namespace installer {

namespace {

// Counted in QString characters of the path alone, without the two-character prefix and before the
// conversion to UTF-8.
constexpr int kMaxLoggedPath = 771;

QByteArray line(const QString& text) {
    return text.toUtf8() + "\r\n";
}

} // namespace

QByteArray InstallLogBytes(const InstallerRun& run) {
    const auto& x = run.extraction;
    const std::vector<QString> files = run.lists.entries(x.createdFilesList);
    const std::vector<QString> folders = run.lists.entries(x.createdFoldersList);
    // Read once, so the date and the time printed below belong to the same moment.
    const QDateTime now = run.now();
    QByteArray log = "Unfurl Archive Install Log\r\n:\r\n";
    // The title is the package's: as written it could add lines of its own to the record.
    log += line(PrintableName(run.options.title));
    log += line(run.locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                now.time().toString(QStringLiteral("HH:mm:ss")));
    // One total for both kinds of entry: 3 files and 2 folders give "5".
    log += line(QString::number(files.size() + folders.size()));
    log += ":\r\n";
    // Both lists are written from their end, files before folders, so a folder listed after its
    // parent appears before it in the log.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        log += line(QStringLiteral("F+") + it->left(kMaxLoggedPath));
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        log += line(QStringLiteral("D+") + it->left(kMaxLoggedPath));
    log += ":\r\nEnd.\r\n";
    return log;
}

bool WriteInstallLog(InstallerRun& run, OutputFiles& output) {
    QString folder = run.extraction.folder;
    if (!folder.endsWith(u'/')) folder += u'/';
    const QString path = folder + QStringLiteral("install.log");
    OutputFiles::Status status = OutputFiles::Status::Ok;
    const int handle = output.create(path, 0644, status);
    // A negative handle means nothing was opened, so there is nothing to discard.
    if (handle < 0) return false;
    const QByteArray log = InstallLogBytes(run);
    if (output.write(handle, log.constData(), size_t(log.size())) != OutputFiles::Status::Ok) {
        output.discard(handle);
        return false;
    }
    return output.commit(handle, path, 0644, run.now().toSecsSinceEpoch()) ==
           OutputFiles::Status::Ok;
}

} // namespace installer
