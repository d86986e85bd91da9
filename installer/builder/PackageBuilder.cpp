#include "installer/builder/PackageBuilder.h"

#include "installer/TextStrings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace installer {

namespace {

constexpr uLong kMadeByUnix = (3 << 8) | 30;
constexpr uLong kUtf8Names = 1 << 11;
constexpr uLong kDosDirectory = 0x10;

struct ZipCloser {
    QByteArray comment;
    void operator()(zipFile file) const {
        zipClose(file, comment.isEmpty() ? nullptr : comment.constData());
    }
};

uLong dosDateOf(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int year = qBound(1980, d.year(), 2107);
    return uLong((year - 1980) << 25 | d.month() << 21 | d.day() << 16 | t.hour() << 11 |
                 t.minute() << 5 | t.second() / 2);
}

// The content stored for an entry: a file's bytes, a link's target, nothing for a folder.
bool contentOf(const QString& path, const struct stat& info, QByteArray& out) {
    if (S_ISLNK(info.st_mode)) {
        QByteArray raw(4096, '\0');
        const ssize_t n = ::readlink(QFile::encodeName(path).constData(), raw.data(), 4096);
        if (n < 0) return false;
        out = raw.left(n);
        return true;
    }
    if (S_ISDIR(info.st_mode)) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    out = file.readAll();
    return true;
}

QString addEntry(zipFile zip, const QString& path, const QString& name) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("cannot read %1").arg(path);
    QByteArray content;
    if (!contentOf(path, info, content)) return QStringLiteral("cannot read %1").arg(path);
    const bool folder = S_ISDIR(info.st_mode);
    QByteArray entryName = name.toUtf8();
    if (folder) entryName += '/';
    zip_fileinfo fileInfo{};
    fileInfo.dosDate = dosDateOf(QFileInfo(path).lastModified());
    fileInfo.external_fa = uLong(info.st_mode & 0xffff) << 16 | (folder ? kDosDirectory : 0);
    const bool ascii =
        std::all_of(entryName.begin(), entryName.end(), [](char c) { return uchar(c) < 0x80; });
    const int method = content.isEmpty() ? 0 : Z_DEFLATED;
    if (zipOpenNewFileInZip4_64(zip, entryName.constData(), &fileInfo, nullptr, 0, nullptr, 0,
                                nullptr, method, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix,
                                ascii ? 0 : kUtf8Names, 0) != ZIP_OK ||
        (!content.isEmpty() &&
         zipWriteInFileInZip(zip, content.constData(), unsigned(content.size())) != ZIP_OK) ||
        zipCloseFileInZip(zip) != ZIP_OK)
        return QStringLiteral("cannot add %1 to the archive").arg(name);
    return {};
}

} // namespace

QByteArray makeOverlay(const PackageSpec& spec) {
    const QByteArray options = makeOptionBlock(spec.options);
    if (options.isEmpty()) return {};
    return QByteArray(kReservedSize, '\0') + makeTextBlock(spec.texts) + options;
}

QStringList entriesBelow(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

QString appendZip(const QString& path, const QString& folder, const QByteArray& comment) {
    const QStringList names = entriesBelow(folder);
    std::unique_ptr<void, ZipCloser> zip(
        zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATEAFTER),
        ZipCloser{comment});
    if (!zip) return QStringLiteral("cannot open %1 to append the archive").arg(path);
    for (const QString& name : names) {
        const QString error = addEntry(zip.get(), folder + u'/' + name, name);
        if (!error.isEmpty()) return error;
    }
    if (zipClose(zip.release(), comment.isEmpty() ? nullptr : comment.constData()) != ZIP_OK)
        return QStringLiteral("cannot finish the archive in %1").arg(path);
    return {};
}

QString buildPackage(const PackageSpec& spec) {
    QFile image(spec.imagePath);
    if (!image.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the installer %1").arg(spec.imagePath);
    const QByteArray overlay = makeOverlay(spec);
    if (overlay.isEmpty())
        return QStringLiteral("a title or folder longer than 255 bytes, or options too long");
    QFile out(spec.outputPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(image.readAll()) < 0 ||
        out.write(overlay) != overlay.size() || !out.flush())
        return QStringLiteral("cannot write %1").arg(spec.outputPath);
    out.close();
    out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                       QFileDevice::ExeOther);
    return appendZip(spec.outputPath, spec.folder, spec.zipComment);
}

} // namespace installer
