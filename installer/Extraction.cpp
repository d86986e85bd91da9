#include "installer/Extraction.h"

#include "installer/ArchiveListing.h"
#include "installer/ExtractionDialogs.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/OutputFiles.h"
#include "installer/PathUtils.h"
#include "installer/Pkware.h"
#include "installer/Rollback.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace installer {

namespace {

constexpr int64_t kBlock = 256 * 1024;
constexpr int kLocalHeaderSize = 30;
constexpr uint32_t kDefaultFileMode = 0644;

enum class Kind { Missing, Folder, Other };

Kind kindOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return Kind::Missing;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

int64_t modificationTime(const ZipEntry& entry) {
    const QDate date(1980 + (entry.dosDate >> 9), (entry.dosDate >> 5) & 15, entry.dosDate & 31);
    const QTime time(entry.dosTime >> 11, (entry.dosTime >> 5) & 63, (entry.dosTime & 31) * 2);
    const QDateTime when(date, time);
    return when.isValid() ? when.toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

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

bool ReportProgress(InstallerRun& run, ExtractionDialogs& dialogs, const QString& name,
                    uint64_t total) {
    QString shown = name;
    CompactPath(shown);
    run.extraction.currentName = shown;
    return dialogs.progress(run, shown, progressPosition(run.extraction.bytesDone, total));
}

class ZipExtractor {
public:
    ZipExtractor(InstallerRun& run, const ExtractionRequest& request, ExtractionDialogs& dialogs,
                 OutputFiles& output, QIODevice& package)
        : run_(run), request_(request), dialogs_(dialogs), output_(output), package_(package) {}

    int ExtractSelectedFiles() {
        for (const ZipEntry& entry : run_.archive.entries) {
            if (stop_) break;
            if (selected(entry)) ExtractEntryList(entry);
        }
        applyFolderModes();
        if (run_.extraction.cancelled) return result::UserAbort;
        if (undecrypted_ > 0 && decrypted_ == 0 && worst_ <= result::Warning)
            return result::BadPassword;
        return worst_;
    }

private:
    void warn(int code) { worst_ = std::max(worst_, code); }

    bool selected(const ZipEntry& entry) const {
        if (!run_.options.SelectableFileList) return true;
        const int row = request_.selectable ? request_.selectable->findPrefix(entry.name) : -1;
        return row >= 0 && request_.selectable->isSelected(row);
    }

    // One member: its name checked, its folders made, the existing-file rule applied.
    void ExtractEntryList(const ZipEntry& entry) {
        const std::optional<QString> relative = safeRelativePath(entry.name);
        if (!relative || entry.isSymbolicLink()) return warn(result::Warning);
        if (entry.isFolder()) {
            if (!makeFolders(*relative)) return warn(result::Warning);
            if (entry.unixMode()) folderModes_.push_back({root() + *relative, entry.unixMode()});
            return unlist(entry);
        }
        const int slash = int(relative->lastIndexOf(u'/'));
        if (slash > 0 && !makeFolders(relative->left(slash))) return warn(result::Warning);
        const QString target = root() + *relative;
        const Kind kind = kindOf(target);
        if (kind == Kind::Folder || (entry.method != 0 && entry.method != Z_DEFLATED))
            return warn(result::Warning);
        if (kind == Kind::Other && !wantsOverwrite(target)) return;
        if (entry.encrypted()) return GetPassword(entry, target);
        bool wrongPassword = false;
        settle(OpenOutputFile(entry, target, nullptr, wrongPassword));
    }

    QString root() const { return run_.extraction.folder; }

    bool wantsOverwrite(const QString& target) {
        switch (run_.extraction.overwriteMode) {
        case OverwriteSkip:
            return false;
        case OverwriteAll:
            return true;
        default:
            return AskOverwrite(run_, dialogs_, target);
        }
    }

    // The stored password (the one last accepted, then the run's), then up to three asked.
    void GetPassword(const ZipEntry& entry, const QString& target) {
        if (cancelAll_) {
            ++undecrypted_;
            return warn(result::Warning);
        }
        std::vector<QByteArray> stored;
        if (lastPassword_) stored.push_back(*lastPassword_);
        if (!lastPassword_ || *lastPassword_ != run_.password.toUtf8())
            stored.push_back(run_.password.toUtf8());
        for (const QByteArray& password : stored)
            if (tryPassword(entry, target, password)) return;
        for (int tries = 3; tries > 0 && !stop_; --tries) {
            const PasswordAnswer reply = AskPassword(entry.name);
            if (reply.button == PasswordAnswer::CancelAll) cancelAll_ = true;
            if (reply.button != PasswordAnswer::Ok) break;
            if (tryPassword(entry, target, reply.text.toUtf8())) return;
        }
        if (!stop_) {
            ++undecrypted_;
            warn(result::Warning);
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
        settle(code);
        return true;
    }

    void settle(int code) {
        if (code == result::UserAbort || code == result::DiskFull) stop_ = true;
        if (code != result::UserAbort) warn(code);
    }

    // Writes the member under a temporary name and gives it its own name once it is whole.
    int OpenOutputFile(const ZipEntry& entry, const QString& target, const QByteArray* password,
                       bool& wrongPassword) {
        OutputFiles::Status status = OutputFiles::Status::Ok;
        const int handle = output_.create(target, status);
        if (handle < 0)
            return status == OutputFiles::Status::DiskFull ? result::DiskFull : result::BadArchive;
        const uint64_t before = run_.extraction.bytesDone;
        const int code = decode(entry, handle, target, password, wrongPassword);
        if (code != result::Ok) {
            output_.discard(handle);
            if (code != result::UserAbort) run_.extraction.bytesDone = before;
            return code;
        }
        const uint32_t mode = (entry.versionMadeBy >> 8) == 3 ? entry.unixMode() : kDefaultFileMode;
        // A replaced file is kept aside until the run ends, so a roll-back can put it back.
        QString kept;
        if (kindOf(target) != Kind::Missing &&
            (status = output_.keepAside(target, kept)) != OutputFiles::Status::Ok) {
            output_.discard(handle);
            return status == OutputFiles::Status::DiskFull ? result::DiskFull : result::BadArchive;
        }
        status = output_.commit(handle, target, mode, modificationTime(entry));
        if (status != OutputFiles::Status::Ok) {
            if (!kept.isEmpty())
                ::rename(QFile::encodeName(kept).constData(),
                         QFile::encodeName(target).constData());
            return status == OutputFiles::Status::DiskFull ? result::DiskFull : result::BadArchive;
        }
        if (!kept.isEmpty()) run_.extraction.kept.push_back({target, kept});
        run_.lists.ListAdd(run_.extraction.createdFilesList, target);
        unlist(entry);
        return result::Ok;
    }

    // The member's data, from its local header on: decrypted, inflated, checked and written.
    int decode(const ZipEntry& entry, int handle, const QString& target, const QByteArray* password,
               bool& wrongPassword) {
        const int64_t size = package_.size();
        const int64_t at = int64_t(entry.localHeaderOffset);
        if (at > size - kLocalHeaderSize || !package_.seek(at)) return result::UnexpectedEnd;
        const QByteArray head = package_.read(kLocalHeaderSize);
        if (head.size() != kLocalHeaderSize || !head.startsWith("PK\x03\x04"))
            return result::BadArchive;
        const auto u16 = [&](int i) {
            return int64_t(uint8_t(head[i]) | uint8_t(head[i + 1]) << 8);
        };
        const int64_t start = at + kLocalHeaderSize + u16(26) + u16(28);
        uint64_t remaining = entry.compressedSize;
        if (start > size || remaining > uint64_t(size - start) || !package_.seek(start))
            return result::UnexpectedEnd;
        std::optional<PkwareKeys> keys;
        if (entry.encrypted()) {
            QByteArray header = package_.read(kEncryptionHeaderSize);
            if (header.size() != kEncryptionHeaderSize || remaining < kEncryptionHeaderSize)
                return result::BadArchive;
            remaining -= kEncryptionHeaderSize;
            if (!passesCheckByte(*password, header,
                                 checkByte(entry.flags, entry.dosTime, entry.crc))) {
                wrongPassword = true;
                return result::BadArchive;
            }
            keys.emplace(*password);
            keys->decrypt(header.data(), header.size());
        }
        Sink sink{*this, entry, handle, target};
        const int code = entry.method == 0 ? copyStored(remaining, keys, sink)
                                           : inflateDeflated(remaining, keys, sink);
        const bool intact =
            code == result::Ok && sink.written == entry.uncompressedSize && sink.crc == entry.crc;
        if (code == result::Ok && !intact) {
            wrongPassword = entry.encrypted();
            return result::BadArchive;
        }
        if (code == result::BadArchive) wrongPassword = entry.encrypted();
        return code;
    }

    // Receives the plain bytes of one member.
    struct Sink {
        ZipExtractor& self;
        const ZipEntry& entry;
        int handle;
        QString target;
        uint64_t written = 0;
        uint32_t crc = uint32_t(crc32(0, nullptr, 0));

        int take(const char* data, size_t size) {
            if (size > entry.uncompressedSize - written)
                return result::BadArchive; // more than the member declares
            written += size;
            crc = uint32_t(crc32_z(crc, reinterpret_cast<const Bytef*>(data), size));
            return self.FlushOutput(handle, target, data, size);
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
    int FlushOutput(int handle, const QString& target, const char* data, size_t size) {
        if (size == 0) return result::Ok;
        run_.extraction.bytesDone += size;
        if (ReportProgress(run_, dialogs_, target, run_.archive.totalBytes)) {
            run_.extraction.cancelled = true;
            return result::UserAbort;
        }
        switch (output_.write(handle, data, size)) {
        case OutputFiles::Status::Ok:
            return result::Ok;
        case OutputFiles::Status::DiskFull:
            return result::DiskFull;
        default:
            return result::BadArchive;
        }
    }

    // Every folder of `relative` below the extraction folder: existing ones must be real
    // folders (never links), missing ones are made and recorded.
    bool makeFolders(const QString& relative) {
        QString path = root();
        for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
            path += part;
            const Kind kind = kindOf(path);
            if (kind == Kind::Other || (kind == Kind::Missing && !MakeDirRecorded(path)))
                return false;
            path += u'/';
        }
        return true;
    }

    bool MakeDirRecorded(const QString& path) {
        run_.lists.ListAdd(run_.extraction.createdFoldersList, path);
        return output_.makeFolder(path);
    }

    // A written member leaves list 301, which ends holding what was not written.
    void unlist(const ZipEntry& entry) {
        if (!request_.selectable) return;
        request_.selectable->removeRow(request_.selectable->findPrefix(entry.name));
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
};

// Makes the extraction folder with its parents, recording each; false after the box.
bool prepareFolder(InstallerRun& run, const ExtractionRequest& request, OutputFiles& output) {
    QString folder = request.folderField;
    MakePath(folder, &run.lists, run.extraction.createdFoldersList, kNativeSeparator,
             [&output](const QString& path) { return output.makeFolder(path); });
    if (folder.isEmpty() || kindOf(folder) != Kind::Folder) {
        run.boxes->show(request.dialog, run.options.title, run.texts[39], mb::Ok | mb::IconError);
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
    QFile package(run.ownPath);
    if (!package.open(QIODevice::ReadOnly)) return result::NotFound;
    return ExtractArchive(run, request, dialogs, output, package);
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
    dialogs.openProgress(run, request.dialog, run.options.progressWindow);
    const int code = ZipExtractor(run, request, dialogs, output, package).ExtractSelectedFiles();
    dialogs.closeProgress();
    if (x.cancelled) return result::Cancelled; // the roll-back puts the replaced files back
    DropKeptFiles(run);
    return code;
}

} // namespace installer
