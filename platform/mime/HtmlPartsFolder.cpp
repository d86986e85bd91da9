#include "platform/mime/HtmlPartsFolder.h"

#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/mime/PartContent.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>

namespace platform::mime {

namespace {

const QString kPageName = QStringLiteral("body.htm");

// Removes what it was given when the last message object lets go of it.
struct FolderRemover {
    QString folder;
    QStringList files;
    ~FolderRemover() {
        FileSystem& fs = fileSystem();
        for (const QString& file : files)
            fs.remove(file);
        fs.removeFolder(folder);
    }
};

QString newFolderPath(const QString& workFolder) {
    static std::atomic<quint64> counter{0};
    const QString base = workFolder.isEmpty() ? QDir::tempPath() : workFolder;
    QString path;
    do {
        path = childPath(base, QStringLiteral("html%1_%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(counter.fetch_add(1)));
    } while (fileSystem().folderExists(path));
    return path;
}

} // namespace

HtmlPartsFolder writeHtmlParts(const QString& workFolder, const QString& html,
                               const QList<RelatedFile>& related) {
    auto remover = std::make_shared<FolderRemover>();
    remover->folder = newFolderPath(workFolder);
    FileSystem& fs = fileSystem();
    if (fs.makeFolder(remover->folder)) {
        for (const RelatedFile& file : related) {
            if (file.fileName.compare(kPageName, Qt::CaseInsensitive) == 0) continue;
            const QString path = childPath(remover->folder, file.fileName);
            if (saveDecoded(file.part, path)) remover->files.append(path);
        }
        const QString page = childPath(remover->folder, kPageName);
        if (fs.writeFile(page, html.toUtf8())) remover->files.append(page);
    }
    return {remover->folder, remover};
}

} // namespace platform::mime
