#include "installer/Extraction.h"

#include "installer/ArchiveListing.h"
#include "installer/ExtractionDialogs.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/OutputFiles.h"
#include "installer/PackageFile.h"
#include "installer/PathUtils.h"
#include "installer/Pkware.h"
#include "installer/PrintableName.h"
#include "installer/Rollback.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace installer {

namespace {

constexpr int64_t kBlock = 256 * 1024;
constexpr uint32_t kDefaultFileMode = 0644;

enum class Kind { Missing, Folder, Other };

Kind kindOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return Kind::Missing;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

// Local times to seconds since the epoch. Each conversion through the time zone reads the
// zone file again, so the zone's offset is kept per hour of the date.
class DosTimes {
public:
    int64_t secondsOf(const ZipEntry& entry) {
        const QDate date(1980 + (entry.dosDate >> 9), (entry.dosDate >> 5) & 15,
                         entry.dosDate & 31);
        const int hour = entry.dosTime >> 11;
        const QTime time(hour, (entry.dosTime >> 5) & 63, (entry.dosTime & 31) * 2);
        const QDateTime utc(date, time, Qt::UTC);
        if (!utc.isValid()) return QDateTime::currentSecsSinceEpoch();
        const uint32_t key = uint32_t(entry.dosDate) << 8 | uint32_t(hour);
        auto offset = offsets_.constFind(key);
        if (offset == offsets_.constEnd()) {
            const QDateTime local(date, QTime(hour, 0));
            offset = offsets_.insert(key, local.isValid() ? local.offsetFromUtc() : 0);
        }
        return utc.toSecsSinceEpoch() - *offset;
    }

private:
    QHash<uint32_t, int> offsets_;
};

// The member's path below the extraction folder ("\" read as "/"), or nothing when it would
// leave the folder: absolute, with a drive, or with a ".." component.
std::optional<QString> safeRelativePath(const QString& name) {
    QString path = name;
    path.replace(u'\\', u'/');
    if (path.isEmpty() || path.startsWith(u'/') || (path.size() > 1 && path[1] == u':'))
        return std::nullopt;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral(".."))) return std::nullopt;
    return parts.join(u'/');
}

bool AskOverwrite(InstallerRun& run, ExtractionDialogs& dialogs, const QString& name) {
    auto& x = run.extraction;
    if (x.dontAskAgain) return x.overwriteMode == OverwriteAll;
    x.currentName = name;
    int reply = dialogs.question(run, name);
    if (reply > 10) {
        x.dontAskAgain = true;
        reply %= 10;
        x.overwriteMode = reply == answer::Yes ? OverwriteAll : OverwriteSkip;
    }
    return reply == answer::Yes;
}

// The name is shortened only where it is shown: most progress reports are never seen.
bool ReportProgress(InstallerRun& run, ExtractionDialogs& dialogs, const QString& name,
                    uint64_t total) {
    run.extraction.currentName = name;
    return dialogs.progress(run, name, progressPosition(run.extraction.bytesDone, total));
}

// Members up to this size are inflated in one call from memory, which is much faster than
// the streaming inflater; larger ones stream so memory stays flat.
constexpr uint64_t kWholeMemberLimit = 64 << 20;

QString outputProblem(OutputFiles::Status status) {
    switch (status) {
    case OutputFiles::Status::DiskFull:
        return QStringLiteral("the disk is full");
    case OutputFiles::Status::NameTooLong:
        return QStringLiteral("its name is too long for the file system");
    default:
        return QStringLiteral("it cannot be written there");
    }
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
};

class ZipExtractor {
public:
    ZipExtractor(InstallerRun& run, const ExtractionRequest& request, ExtractionDialogs& dialogs,
                 OutputFiles& output, QIODevice& package)
        : run_(run), request_(request), dialogs_(dialogs), output_(output), package_(package),
          umask_(CurrentUmask()), packageSize_(package.size()) {
        if (!request_.selectable) return;
        // Rows are looked up by exact name, once each: a name that merely begins another
        // (or differs from it in letter case) is another member.
        const QStringList& names = request_.selectable->names();
        rows_.reserve(names.size());
        // Backwards, so a name listed twice finds its first row.
        for (int row = int(names.size()) - 1; row >= 0; --row)
            rows_.insert(names[row], row);
        written_.assign(size_t(names.size()), false);
    }

    int ExtractSelectedFiles() {
        for (const ZipEntry& entry : run_.archive.entries) {
            if (stop_) break;
            if (selected(entry)) ExtractEntryList(entry);
        }
        applyFolderModes();
        if (request_.selectable) request_.selectable->removeRows(written_);
        if (run_.extraction.cancelled) return result::UserAbort;
        if (undecrypted_ > 0 && decrypted_ == 0 && worst_ <= result::Warning)
            return result::BadPassword;
        return worst_;
    }

private:
    void warn(int code) { worst_ = std::max(worst_, code); }

    // A member asked for and not written: the reason goes to the run's problems.
    void refuse(const ZipEntry& entry, const QString& why, int code = result::Warning) {
        run_.extraction.problems.append(PrintableName(entry.name) + QStringLiteral(": ") + why);
        warn(code);
    }

    int rowOf(const ZipEntry& entry) const { return rows_.value(entry.name, -1); }

    bool selected(const ZipEntry& entry) const {
        if (!run_.options.SelectableFileList) return true;
        return request_.selectable && request_.selectable->isSelected(rowOf(entry));
    }

    // One member: its name checked, its folders made, the existing-file rule applied.
    void ExtractEntryList(const ZipEntry& entry) {
        // The system would read such a name only up to its NUL: another file than the one listed.
        if (entry.name.contains(QChar(0)))
            return refuse(entry, QStringLiteral("its name holds a NUL byte, which no file name "
                                                "may hold"));
        // A line break or an escape in a file name forges lines and colours wherever the name is
        // printed later, and the systems packages are made for allow none.
        if (std::any_of(entry.name.cbegin(), entry.name.cend(),
                        [](QChar c) { return c.unicode() < 0x20; }))
            return refuse(entry, QStringLiteral("its name holds a control character, which no "
                                                "file name may hold"));
        const std::optional<QString> relative = safeRelativePath(entry.name);
        if (!relative) return refuse(entry, QStringLiteral("its name leads out of the folder"));
        if (entry.isSymbolicLink())
            return refuse(entry, QStringLiteral("a symbolic link; links are not installed"));
        if (entry.isFolder()) {
            if (!makeFolders(*relative)) return refuse(entry, folderProblem());
            if (entry.unixMode())
                folderModes_.push_back({root() + *relative, entry.unixMode() & ~umask_});
            return unlist(entry);
        }
        const int slash = int(relative->lastIndexOf(u'/'));
        if (slash > 0 && !makeFolders(relative->left(slash))) return refuse(entry, folderProblem());
        const QString target = root() + *relative;
        const Kind kind = kindOf(target);
        targetExists_ = kind != Kind::Missing;
        if (kind == Kind::Folder)
            return refuse(entry, QStringLiteral("a folder of that name is in the way"));
        if (entry.method != 0 && entry.method != Z_DEFLATED)
            return refuse(entry, QStringLiteral("compressed in a way the installer cannot read"));
        if (kind == Kind::Other && !wantsOverwrite(entry, target)) return;
        if (entry.encrypted()) return GetPassword(entry, target);
        bool wrongPassword = false;
        settle(entry, OpenOutputFile(entry, target, nullptr, wrongPassword));
    }

    static QString folderProblem() {
        return QStringLiteral("its folder cannot be made, or a file or link stands in its place");
    }

    QString root() const { return run_.extraction.folder; }

    bool wantsOverwrite(const ZipEntry& entry, const QString& target) {
        switch (run_.extraction.overwriteMode) {
        case OverwriteSkip:
            return false;
        case OverwriteAll:
            return true;
        default:
            // A scripted run has nobody to ask: the file stays, and the run says so.
            if (run_.silent && !run_.extraction.dontAskAgain) {
                refuse(entry,
                       QStringLiteral("exists, and nobody was there to confirm replacing it"));
                return false;
            }
            return AskOverwrite(run_, dialogs_, target);
        }
    }

    // The stored password (the one last accepted, then the run's), then up to three asked
    // (none in a scripted run).
    void GetPassword(const ZipEntry& entry, const QString& target) {
        if (cancelAll_) {
            ++undecrypted_;
            return refuse(entry, QStringLiteral("encrypted, and the password was not given"));
        }
        std::vector<QByteArray> stored;
        if (lastPassword_) stored.push_back(*lastPassword_);
        if (!lastPassword_ || *lastPassword_ != run_.password.toUtf8())
            stored.push_back(run_.password.toUtf8());
        for (const QByteArray& password : stored)
            if (tryPassword(entry, target, password)) return;
        for (int tries = run_.silent ? 0 : 3; tries > 0 && !stop_; --tries) {
            const PasswordAnswer reply = AskPassword(entry.name);
            if (reply.button == PasswordAnswer::CancelAll) cancelAll_ = true;
            if (reply.button != PasswordAnswer::Ok) break;
            if (tryPassword(entry, target, reply.text.toUtf8())) return;
        }
        if (!stop_) {
            ++undecrypted_;
            refuse(entry, run_.silent
                              ? QStringLiteral("encrypted, and the password given with /p "
                                               "is wrong or missing")
                              : QStringLiteral("encrypted, and no right password was given"));
        }
    }

    PasswordAnswer AskPassword(const QString& name) {
        run_.extraction.currentName = name;
        return dialogs_.password(run_, name);
    }

    // True when the member is settled: written, or failed for a reason a password won't mend.
    bool tryPassword(const ZipEntry& entry, const QString& target, const QByteArray& password) {
        bool wrongPassword = false;
        const int code = OpenOutputFile(entry, target, &password, wrongPassword);
        if (code == result::Ok) {
            ++decrypted_;
            lastPassword_ = password;
        }
        if (code != result::Ok && wrongPassword) return false;
        settle(entry, code);
        return true;
    }

    void settle(const ZipEntry& entry, int code) {
        if (code == result::UserAbort || code == result::DiskFull) stop_ = true;
        if (code != result::Ok && code != result::UserAbort) refuse(entry, why_, code);
    }

    int fail(int code, const QString& why) {
        why_ = why;
        return code;
    }

    int outputFailure(OutputFiles::Status status) {
        return fail(status == OutputFiles::Status::DiskFull ? result::DiskFull : result::Warning,
                    outputProblem(status));
    }

    // Writes the member under a temporary name and gives it its own name once it is whole.
    int OpenOutputFile(const ZipEntry& entry, const QString& target, const QByteArray* password,
                       bool& wrongPassword) {
        OutputFiles::Status status = OutputFiles::Status::Ok;
        currentTarget_ = target;
        const uint32_t mode =
            ((entry.versionMadeBy >> 8) == 3 ? entry.unixMode() : kDefaultFileMode) & ~umask_;
        const int handle = output_.create(target, mode, status);
        if (handle < 0) return outputFailure(status);
        const uint64_t before = run_.extraction.bytesDone;
        const int code = decode(entry, handle, password, wrongPassword);
        if (code != result::Ok) {
            output_.discard(handle);
            if (code != result::UserAbort) run_.extraction.bytesDone = before;
            return code;
        }
        // A replaced file is kept aside until the run ends, so a roll-back can put it back.
        QString kept;
        if (targetExists_ &&
            (status = output_.keepAside(target, kept)) != OutputFiles::Status::Ok) {
            output_.discard(handle);
            return outputFailure(status);
        }
        status = output_.commit(handle, target, mode, times_.secondsOf(entry));
        if (status != OutputFiles::Status::Ok) {
            if (!kept.isEmpty())
                ::rename(QFile::encodeName(kept).constData(),
                         QFile::encodeName(target).constData());
            return outputFailure(status);
        }
        if (!kept.isEmpty()) run_.extraction.kept.push_back({target, kept});
        run_.lists.ListAdd(run_.extraction.createdFilesList, target);
        unlist(entry);
        return result::Ok;
    }

    // The member's data (its place found when the archive was listed): decrypted, inflated,
    // checked and written.
    int decode(const ZipEntry& entry, int handle, const QByteArray* password, bool& wrongPassword) {
        const int64_t size = packageSize_;
        const int64_t start = entry.dataOffset;
        uint64_t remaining = entry.compressedSize;
        if (start <= 0 || start > size || remaining > uint64_t(size - start) ||
            !package_.seek(start))
            return fail(result::UnexpectedEnd, QStringLiteral("the archive ends inside it"));
        std::optional<PkwareKeys> keys;
        if (entry.encrypted()) {
            QByteArray header = package_.read(kEncryptionHeaderSize);
            if (header.size() != kEncryptionHeaderSize || remaining < kEncryptionHeaderSize)
                return fail(result::BadArchive, QStringLiteral("its data is damaged"));
            remaining -= kEncryptionHeaderSize;
            if (!passesCheckByte(*password, header,
                                 checkByte(entry.flags, entry.dosTime, entry.crc))) {
                wrongPassword = true;
                return fail(result::BadArchive, QStringLiteral("its data is damaged"));
            }
            keys.emplace(*password);
            keys->decrypt(header.data(), header.size());
        }
        Sink sink{*this, entry, handle};
        const bool whole = inflater_.d && entry.method == Z_DEFLATED &&
                           entry.uncompressedSize <= kWholeMemberLimit &&
                           remaining <= kWholeMemberLimit;
        const int code = entry.method == 0 ? copyStored(remaining, keys, sink)
                         : whole           ? inflateWhole(remaining, keys, sink)
                                           : inflateDeflated(remaining, keys, sink);
        const bool intact =
            code == result::Ok && sink.written == entry.uncompressedSize && sink.crc == entry.crc;
        if ((code == result::Ok && !intact) || code == result::BadArchive) {
            wrongPassword = entry.encrypted();
            return fail(result::BadArchive,
                        QStringLiteral("its data is damaged (its size or checksum is wrong)"));
        }
        if (code == result::UnexpectedEnd)
            return fail(code, QStringLiteral("the archive ends inside it"));
        return code; // Ok, UserAbort, or a failed write whose reason is set
    }

    // Receives the plain bytes of one member.
    struct Sink {
        ZipExtractor& self;
        const ZipEntry& entry;
        int handle;
        uint64_t written = 0;
        uint32_t crc = 0;

        int take(const char* data, size_t size) {
            if (size > entry.uncompressedSize - written)
                return result::BadArchive; // more than the member declares
            written += size;
            crc = libdeflate_crc32(crc, data, size);
            return self.FlushOutput(handle, data, size);
        }
        // In blocks, so progress and Cancel keep their pace on a large member.
        int takeAll(const char* data, size_t size) {
            for (size_t at = 0; at < size; at += size_t(kBlock))
                if (const int code = take(data + at, std::min(size - at, size_t(kBlock))))
                    return code;
            return result::Ok;
        }
    };

    int readChunk(uint64_t& remaining, std::optional<PkwareKeys>& keys, QByteArray& chunk) {
        chunk = package_.read(int64_t(std::min<uint64_t>(remaining, kBlock)));
        if (chunk.isEmpty()) return result::UnexpectedEnd;
        remaining -= uint64_t(chunk.size());
        if (keys) keys->decrypt(chunk.data(), chunk.size());
        return result::Ok;
    }

    int copyStored(uint64_t remaining, std::optional<PkwareKeys>& keys, Sink& sink) {
        QByteArray chunk;
        while (remaining > 0) {
            if (const int code = readChunk(remaining, keys, chunk)) return code;
            if (const int code = sink.take(chunk.constData(), size_t(chunk.size()))) return code;
        }
        return result::Ok;
    }

    int inflateWhole(uint64_t remaining, std::optional<PkwareKeys>& keys, Sink& sink) {
        QByteArray packed = package_.read(int64_t(remaining));
        if (uint64_t(packed.size()) != remaining) return result::UnexpectedEnd;
        if (keys) keys->decrypt(packed.data(), packed.size());
        plain_.resize(size_t(sink.entry.uncompressedSize));
        size_t produced = 0;
        if (libdeflate_deflate_decompress(inflater_.d, packed.constData(), size_t(packed.size()),
                                          plain_.data(), plain_.size(),
                                          &produced) != LIBDEFLATE_SUCCESS)
            return result::BadArchive;
        return sink.takeAll(plain_.data(), produced);
    }
    int inflateDeflated(uint64_t remaining, std::optional<PkwareKeys>& keys, Sink& sink) {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return result::BadArchive;
        std::vector<char> out(kBlock);
        QByteArray chunk;
        bool ended = false;
        int code = result::Ok;
        while (code == result::Ok && !ended && remaining > 0) {
            if ((code = readChunk(remaining, keys, chunk))) break;
            stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_in = uInt(chunk.size());
            do {
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = uInt(out.size());
                const int z = inflate(&stream, Z_NO_FLUSH);
                ended = z == Z_STREAM_END;
                if (z != Z_OK && z != Z_STREAM_END && z != Z_BUF_ERROR) code = result::BadArchive;
                const size_t produced = out.size() - stream.avail_out;
                if (code == result::Ok && produced > 0) code = sink.take(out.data(), produced);
                if (z == Z_BUF_ERROR && produced == 0) break;
            } while (code == result::Ok && !ended &&
                     (stream.avail_in > 0 || stream.avail_out == 0));
        }
        inflateEnd(&stream);
        return code == result::Ok && !ended ? result::BadArchive : code;
    }

    // Progress and cancel first, then the write.
    int FlushOutput(int handle, const char* data, size_t size) {
        if (size == 0) return result::Ok;
        run_.extraction.bytesDone += size;
        if (ReportProgress(run_, dialogs_, currentTarget_, run_.archive.totalBytes)) {
            run_.extraction.cancelled = true;
            return result::UserAbort;
        }
        const OutputFiles::Status status = output_.write(handle, data, size);
        return status == OutputFiles::Status::Ok ? result::Ok : outputFailure(status);
    }

    // Every folder of `relative` below the extraction folder: existing ones must be real
    // folders (never links), missing ones are made and recorded.
    // Folders already seen to be real ones are not looked at again, so each member costs
    // the same however many share its folder.
    bool makeFolders(const QString& relative) {
        if (knownFolders_.contains(relative)) return true;
        QString path = root();
        for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
            path += part;
            const Kind kind = kindOf(path);
            if (kind == Kind::Other || (kind == Kind::Missing && !MakeDirRecorded(path)))
                return false;
            path += u'/';
        }
        knownFolders_.insert(relative);
        return true;
    }

    bool MakeDirRecorded(const QString& path) {
        run_.lists.ListAdd(run_.extraction.createdFoldersList, path);
        return output_.makeFolder(path);
    }

    // A written member leaves list 301, which ends holding what was not written.
    void unlist(const ZipEntry& entry) {
        const int row = rowOf(entry);
        if (row >= 0) written_[size_t(row)] = true;
    }

    // Folder entries get their modes last, so a read-only folder does not stop its members;
    // opened without following a link.
    void applyFolderModes() {
        for (const auto& [path, mode] : folderModes_) {
            const int fd =
                ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (fd < 0) continue;
            ::fchmod(fd, mode_t(mode & 0777));
            ::close(fd);
        }
    }

    InstallerRun& run_;
    const ExtractionRequest& request_;
    ExtractionDialogs& dialogs_;
    OutputFiles& output_;
    QIODevice& package_;
    int worst_ = result::Ok;
    bool stop_ = false;
    bool cancelAll_ = false;
    int decrypted_ = 0;
    int undecrypted_ = 0;
    std::optional<QByteArray> lastPassword_;
    std::vector<std::pair<QString, uint32_t>> folderModes_;
    const uint32_t umask_;
    const int64_t packageSize_;
    DosTimes times_;
    bool targetExists_ = false; // the current member's target, when it was looked at
    QHash<QString, int> rows_;
    std::vector<bool> written_;
    QSet<QString> knownFolders_;
    QString why_;
    QString currentTarget_;
    Decompressor inflater_;
    std::vector<char> plain_;
};

// A folder the user named may be a link to a folder, followed as the user meant; the
// package's own folder may not, as a link planted there would lead its files anywhere.
bool usableFolder(const QString& folder, bool named) {
    const Kind kind = kindOf(folder);
    if (kind == Kind::Folder) return true;
    struct stat info {};
    return named && kind == Kind::Other &&
           ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Why the extraction folder cannot be used; `error` is the errno of the folder that could not
// be made (0: none failed).
QString folderProblem(const QString& folder, bool named, int error) {
    if (folder.isEmpty()) return QStringLiteral("no folder is given");
    const Kind kind = kindOf(folder);
    if (kind == Kind::Other && !named)
        return QStringLiteral("a file or link stands in its place (a folder named with /d or in "
                              "the folder field may be a link)");
    if (kind == Kind::Other) return QStringLiteral("it is not a folder");
    return QStringLiteral("it cannot be made: ") +
           QString::fromLocal8Bit(std::strerror(error ? error : ENOENT));
}

// Makes the extraction folder with its parents, recording each; false after the box. A
// relative folder is taken from the current one and kept as a full path, so the log and the
// roll-back name what was really written.
bool prepareFolder(InstallerRun& run, const ExtractionRequest& request, OutputFiles& output) {
    QString folder = request.folderField;
    if (!folder.isEmpty() && QDir::isRelativePath(folder))
        folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    int error = 0;
    MakePath(folder, &run.lists, run.extraction.createdFoldersList, kNativeSeparator,
             [&output, &error](const QString& path) {
                 const bool made = output.makeFolder(path);
                 if (!made) error = errno;
                 return made;
             });
    if (folder.isEmpty() || !usableFolder(folder, request.folderNamed)) {
        run.boxes->show(request.dialog, run.options.title,
                        {run.texts[39], PrintableName(folder) + QStringLiteral(": ") +
                                            folderProblem(folder, request.folderNamed, error)},
                        mb::Ok | mb::IconError);
        return false;
    }
    run.extraction.folder = folder.endsWith(u'/') ? folder : folder + u'/';
    return true;
}

} // namespace

int progressPosition(uint64_t done, uint64_t total) {
    if (total == 0) return 0;
    const double position = double(kProgressRange) * double(done) / double(total);
    return int(std::clamp(position, 0.0, double(kProgressRange)));
}

void CreateExtractionLists(InstallerRun& run) {
    run.lists.ListsInit();
    run.extraction.createdFoldersList = run.lists.ListCreate();
    run.extraction.createdFilesList = run.lists.ListCreate();
    for (const QString& folder : run.uniqueFolders)
        run.lists.ListAdd(run.extraction.createdFoldersList, folder);
}

int ExtractArchive(InstallerRun& run, const ExtractionRequest& request, ExtractionDialogs& dialogs,
                   OutputFiles& output) {
    PackageFile package(run.ownPath);
    if (!package.open()) return result::NotFound;
    return ExtractArchive(run, request, dialogs, output, package.device());
}

int ExtractArchive(InstallerRun& run, const ExtractionRequest& request, ExtractionDialogs& dialogs,
                   OutputFiles& output, QIODevice& package) {
    auto& x = run.extraction;
    x.folder = request.folderField;
    x.overwriteMode = request.overwriteMode;
    if (run.options.SelectableFileList &&
        (!request.selectable || !request.selectable->anySelected()))
        return result::Ok;
    if (!prepareFolder(run, request, output)) return result::FolderRefused;
    x.bytesDone = 0;
    x.cancelled = false;
    x.problems.clear();
    dialogs.openProgress(run, request.dialog, run.options.progressWindow);
    const int code = ZipExtractor(run, request, dialogs, output, package).ExtractSelectedFiles();
    dialogs.closeProgress();
    if (x.cancelled) return result::Cancelled; // the roll-back puts the replaced files back
    DropKeptFiles(run);
    return code;
}

} // namespace installer
