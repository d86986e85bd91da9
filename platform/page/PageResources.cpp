#include "platform/page/PageResources.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

namespace platform {

namespace {

// What a picture that is refused or holds none shows: one picture for them all, however many a
// page names.
const QImage& blankPicture() {
    static const QImage blank = [] {
        QImage picture(1, 1, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        return picture;
    }();
    return blank;
}

} // namespace

void PageResources::startPage(const QString& pageFolder) {
    folder_ = pageFolder;
    const QString real =
        pageFolder.isEmpty() ? QString() : QFileInfo(pageFolder).canonicalFilePath();
    realRoot_ = real.isEmpty() ? QString() : real + u'/';
    served_ = 0;
    read_.clear();
}

QString PageResources::pathOf(const QUrl& name) const {
    const QString scheme = name.scheme().toLower();
    if (scheme == u"cid") return resolver_ ? resolver_(name.path(QUrl::FullyDecoded)) : QString();
    if (scheme == u"file") return name.host().isEmpty() ? name.toLocalFile() : QString();
    if (!scheme.isEmpty() || !name.host().isEmpty()) return {};
    const QString path = name.path(QUrl::FullyDecoded);
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    return folder_.isEmpty() ? QString() : QDir(folder_).filePath(path);
}

QUrl PageResources::nameOfSource(const QString& source) const {
    const bool isPath = source.startsWith(u'/') || QUrl(source).scheme().isEmpty();
    if (!isPath) return QUrl(source);
    const QString full =
        folder_.isEmpty() || QDir::isAbsolutePath(source) ? source : QDir(folder_).filePath(source);
    return QUrl::fromLocalFile(full);
}

QByteArray PageResources::bytesFor(const QUrl& name) {
    // A "cid:" name leads where the program's own resolver says: to a part of this message or
    // a file the user attached, wherever it is kept. Every other name is the page's own say.
    const bool resolved = name.scheme().compare(u"cid", Qt::CaseInsensitive) == 0;
    if (realRoot_.isEmpty() && !resolved) return {};
    const QString path = pathOf(name);
    if (path.isEmpty()) return {};
    // Judged where the name really leads, with "..", "." and links resolved.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || (!resolved && !real.startsWith(realRoot_))) return {};
    // Each name handed out counts against the page's allowance, read or not: what the caller
    // makes of the bytes (a picture decoded for each name) grows with every name.
    const qint64 left = std::min(kMaxFileBytes, kMaxPageBytes - served_);
    if (left <= 0) return {};
    auto known = read_.constFind(real);
    if (known == read_.constEnd()) {
        // Refused now, refused for the rest of the page: what is left of it only shrinks.
        const std::optional<QByteArray> bytes = fileSystem().readRegularFile(real, left);
        known = read_.insert(real, bytes.value_or(QByteArray()));
    }
    if (known->isEmpty() || known->size() > left) return {};
    served_ += known->size();
    return *known;
}

QVariant PageResources::resourceFor(int type, const QUrl& name) {
    const QByteArray bytes = bytesFor(name);
    if (type != QTextDocument::ImageResource) return bytes;
    const QImage picture = QImage::fromData(bytes);
    return picture.isNull() ? blankPicture() : picture;
}

} // namespace platform
