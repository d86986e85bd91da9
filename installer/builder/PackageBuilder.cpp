/*
 * Builds an installer package by joining the installer image, the overlay blocks and a zip of a
 * folder in one file. buildPackage makes a temporary file and hands it to writePackage, which
 * writes the front part, closes its handle and lets appendZip reopen the same path by name through
 * minizip. Errors travel up as text, with an empty string for success, and the first one ends the
 * work. Only a finished file is made executable and renamed into place.
 */
#include "installer/builder/PackageBuilder.h"

#include "installer/ArchiveListing.h"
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
#include <vector>
#include <zip.h>

namespace installer {

namespace {

// The high byte names the host system, 3 for Unix; it tells a reader that the upper half of an
// entry's external attributes holds Unix mode bits.
constexpr uLong kMadeByUnix = (3 << 8) | 30;
constexpr uLong kUtf8Names = 1 << 11;
constexpr uLong kDosDirectory = 0x10;
constexpr int kMaxComment = 0xffff;

// Closes the archive when appendZip leaves early with an error. The successful path takes the
// handle out first, because a deleter cannot report a failed close.
struct ZipCloser {
    QByteArray comment;
    void operator()(zipFile file) const {
        zipClose(file, comment.isEmpty() ? nullptr : comment.constData());
    }
};

// Packs a time into the DOS format: seven bits count years from 1980, hence the limit of 2107, and
// five bits hold the seconds in steps of two. 2024-03-05 10:20:31 is stored as 44, 3, 5, 10, 20
// and 15, so it reads back as 10:20:30.
uLong dosDateOf(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int year = qBound(1980, d.year(), 2107);
    return uLong((year - 1980) << 25 | d.month() << 21 | d.day() << 16 | t.hour() << 11 |
                 t.minute() << 5 | t.second() / 2);
}

constexpr int64_t kChunk = 1 << 20;
// Above this size a member's local header gets room for 64-bit sizes; the margin covers the
// few bytes deflate may add to data that does not compress.
constexpr int64_t kZip64Threshold = 0xff000000;

// Copies the file's bytes into the open entry a chunk at a time, so memory stays flat
// whatever the file's size.
QString streamFile(zipFile zip, const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read %1").arg(path);
    std::vector<char> chunk(kChunk);
    for (;;) {
        // A negative count is a read error and zero is the end of the file; the two must stay
        // apart, or a failed read would pass for a complete member.
        const int64_t n = file.read(chunk.data(), kChunk);
        if (n < 0) return QStringLiteral("cannot read %1").arg(path);
        if (n == 0) return {};
        if (zipWriteInFileInZip(zip, chunk.data(), unsigned(n)) != ZIP_OK)
            return QStringLiteral("cannot add %1 to the archive").arg(name);
    }
}

// Only folders and regular files go in: the installer refuses links, and a device or a pipe
// has no content to ship.
QString refusal(const struct stat& info, const QString& name, const QByteArray& entryName) {
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link; the installer does not install links, "
                              "so put the file it points to in its place")
            .arg(name);
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        return QStringLiteral("%1 is neither a file nor a folder").arg(name);
    // Counts UTF-8 bytes, not characters, and includes the "/" that addEntry adds to a folder.
    if (entryName.size() > kMaxNameBytes)
        return QStringLiteral("%1: the name is longer than the installer reads (%2 bytes)")
            .arg(name)
            .arg(kMaxNameBytes);
    return {};
}

QString addEntry(zipFile zip, const QString& path, const QString& name) {
    struct stat info {};
    // lstat describes a link itself; stat would follow it, and refusal() would never see one.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("cannot read %1").arg(path);
    const bool folder = S_ISDIR(info.st_mode);
    QByteArray entryName = name.toUtf8();
    // The zip format marks a folder by a trailing slash in its name.
    if (folder) entryName += '/';
    if (const QString refused = refusal(info, name, entryName); !refused.isEmpty()) return refused;
    zip_fileinfo fileInfo{};
    fileInfo.dosDate = dosDateOf(QFileInfo(path).lastModified());
    // The Unix mode goes in the upper 16 bits and the DOS attributes in the lower: a folder with
    // mode 0755 gives 0x41ED0010.
    fileInfo.external_fa = uLong(info.st_mode & 0xffff) << 16 | (folder ? kDosDirectory : 0);
    // ASCII names read the same in code page 437 and UTF-8, so they need no flag.
    const bool ascii =
        std::all_of(entryName.begin(), entryName.end(), [](char c) { return uchar(c) < 0x80; });
    // Folders and empty files are stored uncompressed, since deflate would only add bytes to
    // nothing.
    const bool empty = folder || info.st_size == 0;
    // The negative window size asks zlib for raw deflate data without its own header, as zip
    // members require.
    if (zipOpenNewFileInZip4_64(zip, entryName.constData(), &fileInfo, nullptr, 0, nullptr, 0,
                                nullptr, empty ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kMadeByUnix, ascii ? 0 : kUtf8Names,
                                info.st_size >= kZip64Threshold) != ZIP_OK)
        return QStringLiteral("cannot add %1 to the archive").arg(name);
    const QString error = folder ? QString() : streamFile(zip, path, name);
    // The entry is closed even after a failed copy, but the copy's error is the one reported, as
    // it came first.
    if (zipCloseFileInZip(zip) != ZIP_OK && error.isEmpty())
        return QStringLiteral("cannot add %1 to the archive").arg(name);
    return error;
}

} // namespace

QByteArray makeOverlay(const PackageSpec& spec) {
    const QByteArray options = makeOptionBlock(spec.options);
    // An empty result can stand for failure because a valid overlay holds at least the reserved
    // bytes.
    if (options.isEmpty()) return {};
    return QByteArray(kReservedSize, '\0') + makeTextBlock(spec.texts) + options;
}

QStringList entriesBelow(const QString& folder) {
    QStringList names;
    // Hidden brings in dot files; System brings in pipes, devices and broken links, so that
    // addEntry refuses them by name instead of their being left out silently. Links to folders are
    // listed but not entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    // Directory order varies between file systems; sorting fixes it, and puts a folder before its
    // contents, since "a" sorts before "a/b".
    names.sort();
    return names;
}

QString appendZip(const QString& path, const QString& folder, const QByteArray& comment) {
    const QStringList names = entriesBelow(folder);
    // CREATEAFTER adds the archive behind the bytes already in the file instead of replacing them.
    std::unique_ptr<void, ZipCloser> zip(
        zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATEAFTER),
        ZipCloser{comment});
    if (!zip) return QStringLiteral("cannot open %1 to append the archive").arg(path);
    for (const QString& name : names) {
        const QString error = addEntry(zip.get(), folder + u'/' + name, name);
        if (!error.isEmpty()) return error;
    }
    // zipClose writes the central directory, so its result decides whether the archive is usable.
    // release() keeps the deleter from closing the handle a second time.
    if (zipClose(zip.release(), comment.isEmpty() ? nullptr : comment.constData()) != ZIP_OK)
        return QStringLiteral("cannot finish the archive in %1").arg(path);
    return {};
}

namespace {

// Writes the whole package into the open, empty file `out` at `path`.
QString writePackage(const PackageSpec& spec, QFile& out, const QString& path,
                     const QString& folder) {
    QFile image(spec.imagePath);
    if (!image.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the installer %1").arg(spec.imagePath);
    const QByteArray overlay = makeOverlay(spec);
    if (overlay.isEmpty())
        return QStringLiteral("a title or folder longer than 255 bytes, or options too long");
    // flush() pushes buffered bytes out, so a full disk shows up here as an error.
    if (out.write(image.readAll()) < 0 || out.write(overlay) != overlay.size() || !out.flush())
        return QStringLiteral("cannot write %1").arg(spec.outputPath);
    // Must come before appendZip, which opens the path on its own and starts at the end of the
    // file it finds there.
    out.close();
    return appendZip(path, folder, spec.zipComment);
}

} // namespace

QString buildPackage(const PackageSpec& spec) {
    const QFileInfo source(spec.folder);
    if (!source.isDir()) return QStringLiteral("%1 is not a folder").arg(spec.folder);
    // The end record holds the comment's length in 16 bits: a longer one would be cut.
    if (spec.zipComment.size() > kMaxComment)
        return QStringLiteral("the archive comment is longer than %1 bytes").arg(kMaxComment);
    // The package is made under a temporary name beside its place, so a failed build leaves
    // no package behind and an older one stays whole.
    const QFileInfo target(spec.outputPath);
    // The same folder means the same file system, which rename() needs. For "setup" the pattern is
    // ".setup-XXXXXX", and mkstemp fills in the X's within this buffer.
    QByteArray pattern =
        QFile::encodeName(target.absolutePath() + u'/' + u'.' + target.fileName() + "-XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return QStringLiteral("cannot write %1").arg(spec.outputPath);
    const QString partial = QFile::decodeName(pattern);
    QFile out;
    // AutoCloseHandle gives the descriptor to the QFile, so out.close() closes it too.
    QString error = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
                        ? writePackage(spec, out, partial, source.absoluteFilePath())
                        : QStringLiteral("cannot write %1").arg(spec.outputPath);
    // Needed when writePackage returned before its own close; after that close it does nothing.
    out.close();
    // mkstemp creates the file for its owner only, so the mode is set explicitly, and before the
    // rename, so that the final name never shows a package that cannot be run.
    if (error.isEmpty() && ::chmod(pattern.constData(), 0755) != 0)
        error = QStringLiteral("cannot write %1").arg(spec.outputPath);
    if (error.isEmpty() && ::rename(pattern.constData(),
                                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        error = QStringLiteral("cannot write %1").arg(spec.outputPath);
    // Runs after a failure of any step above, a failed rename included; pattern still holds the
    // temporary name.
    if (!error.isEmpty()) ::unlink(pattern.constData());
    return error;
}

} // namespace installer
