#include "platform/mime/HtmlPartsFolder.h"

#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/WorkFolder.h"
#include "platform/mime/PartContent.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace platform::mime {

namespace {

const QString kPageName = QStringLiteral("body.htm");

// Emptied folders are kept for the next HTML message: creating and removing a folder costs many
// times what writing a small file does, and a pickup reads one message after another. The
// process removes the empty folders it kept when it ends.
class FolderPool {
public:
    static FolderPool& instance() {
        fileSystem(); // the default file system outlives the pool
        static FolderPool pool;
        return pool;
    }

    // An empty folder under `base`, created when none is kept; empty when none can be made.
    QString take(const QString& base) {
        {
            const std::lock_guard lock(mutex_);
            for (qsizetype i = 0; i < kept_.size(); ++i) {
                if (kept_[i].base != base) continue;
                const QString folder = kept_.takeAt(i).folder;
                if (fileSystem().makeFolder(folder)) return folder;
                break;
            }
        }
        const QString folder = newFolderPath(base);
        return fileSystem().makeFolder(folder) ? folder : QString();
    }

    void giveBack(const QString& base, const QString& folder) {
        const std::lock_guard lock(mutex_);
        if (kept_.size() < kMaxKept)
            kept_.append({base, folder});
        else
            fileSystem().removeFolder(folder);
    }

    ~FolderPool() {
        for (const Kept& kept : kept_)
            fileSystem().removeFolder(kept.folder);
    }

private:
    static constexpr qsizetype kMaxKept = 8;
    struct Kept {
        QString base;
        QString folder;
    };

    static QString newFolderPath(const QString& base) {
        static std::atomic<quint64> counter{0};
        QString path;
        do {
            path = childPath(base, QStringLiteral("html%1_%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(counter.fetch_add(1)));
        } while (fileSystem().folderExists(path));
        return path;
    }

    std::mutex mutex_;
    QList<Kept> kept_;
};

// Empties the folder when the last message object lets go of it.
struct FolderKeeper {
    QString base;
    QString folder;
    QStringList files;
    ~FolderKeeper() {
        if (folder.isEmpty()) return;
        bool emptied = true;
        for (const QString& file : files)
            emptied = fileSystem().remove(file) && emptied;
        if (emptied) FolderPool::instance().giveBack(base, folder);
    }
};

} // namespace

HtmlPartsFolder writeHtmlParts(const QString& workFolder, const QString& html,
                               const QList<RelatedFile>& related) {
    auto keeper = std::make_shared<FolderKeeper>();
    keeper->base = workFolderOr(workFolder);
    keeper->folder = FolderPool::instance().take(keeper->base);
    if (keeper->folder.isEmpty()) {
        // Nothing could be written; the path still tells callers the message is HTML.
        return {childPath(keeper->base, QStringLiteral("html")), nullptr};
    }
    for (const RelatedFile& file : related) {
        if (file.fileName.compare(kPageName, Qt::CaseInsensitive) == 0) continue;
        const QString path = childPath(keeper->folder, file.fileName);
        if (saveDecoded(file.part, path)) keeper->files.append(path);
    }
    const QString page = childPath(keeper->folder, kPageName);
    if (fileSystem().writeFile(page, html.toUtf8())) keeper->files.append(page);
    return {keeper->folder, keeper};
}

} // namespace platform::mime
