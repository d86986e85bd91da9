/*
 * Reads the directory of the zip archive in a package file and keeps the sorted name lists that
 * show its members. Reading starts at the end of the file: the end record gives the place of the
 * directory, whose entries are parsed one by one, and each member's local header is then visited
 * to find its data and check for overlaps. A failure at any step passes a reason up and gives no
 * partial listing. FillFileLists ties the two halves together, storing the listing in the run and
 * the names in two models.
 */
#include "installer/ArchiveListing.h"

#include "installer/InstallerRun.h"
#include "installer/LittleEndian.h"
#include "installer/MessageBoxes.h"
#include "installer/PackageFile.h"
#include "installer/PrintableName.h"
#include "installer/ZipNames.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace installer {

namespace {

// These are the sizes of the records' fixed parts; names, extra fields and comments of varying
// length follow some of them. The comment length is a 16-bit field, hence kMaxComment.
constexpr int kEndRecordSize = 22;
constexpr int kMaxComment = 0xffff;
constexpr int kCentralRecordSize = 46;
constexpr int kLocalHeaderSize = 30;
constexpr int kLocatorSize = 20;
constexpr int kZip64EndSize = 56;
// Compared with the high byte of versionMadeBy, which names the system whose file attributes the
// entry carries.
constexpr int kHostUnix = 3;
// A 32-bit size or offset with all bits set stands for "the real value is in the Zip64 data".
constexpr uint32_t k32 = 0xffffffff;

uint64_t le(const char* p, int width) {
    return readLittleEndian(p, width);
}

// Succeeds only when all `size` bytes lie within the file and were read. The size is compared with
// what remains after `offset`, not added to it, so large values taken from the file cannot
// overflow the sum.
bool readAt(QIODevice& file, int64_t offset, int64_t size, QByteArray& out) {
    if (offset < 0 || size < 0 || offset > file.size() || size > file.size() - offset ||
        !file.seek(offset))
        return false;
    out = file.read(size);
    return out.size() == size;
}

// Holds the classic or the Zip64 values alike, widened to 64 bits. `position` is also the upper
// limit for the directory, which must end at or before it.
struct EndRecord {
    int64_t position = 0; // of the record that ends the directory (the Zip64 one if any)
    uint64_t entries = 0;
    uint64_t directorySize = 0;
    uint64_t directoryOffset = 0;
    QByteArray comment;
};

// False with the reason in `problem`.
bool failWith(QString& problem, const QString& why) {
    problem = why;
    return false;
}

// The Zip64 end record that the locator before the classic one points at.
bool readZip64End(QIODevice& file, int64_t classic, EndRecord& end, QString& problem) {
    QByteArray locator, record;
    // The locator has no pointer to it: it must stand in the 20 bytes directly before the classic
    // end record.
    if (classic < kLocatorSize || !readAt(file, classic - kLocatorSize, kLocatorSize, locator) ||
        !locator.startsWith("PK\x06\x07"))
        return failWith(problem, QStringLiteral("the end record asks for a Zip64 end record, "
                                                "and there is no locator of one before it"));
    const uint64_t at = le(locator.constData() + 8, 8);
    // The offset is compared while still unsigned. Converted first, a value of 2^63 or more would
    // turn negative and pass the upper limit.
    if (at > uint64_t(classic - kLocatorSize) ||
        !readAt(file, int64_t(at), kZip64EndSize, record) || !record.startsWith("PK\x06\x06"))
        return failWith(problem, QStringLiteral("the Zip64 end record is not where its locator "
                                                "points (offset %1)")
                                     .arg(at));
    if (le(record.constData() + 16, 4) != le(record.constData() + 20, 4))
        return failWith(problem, QStringLiteral("the archive spans several disks"));
    // From here on the Zip64 values replace the classic ones, including the position that bounds
    // the directory. The comment is not touched, since it belongs to the classic record.
    end.position = int64_t(at);
    end.entries = le(record.constData() + 32, 8);
    end.directorySize = le(record.constData() + 40, 8);
    end.directoryOffset = le(record.constData() + 48, 8);
    return true;
}

bool readEndRecord(QIODevice& file, EndRecord& end, QString& problem) {
    const QString missing = QStringLiteral("no whole end record of a zip archive is found at "
                                           "the end of the file");
    const int64_t size = file.size();
    if (size < kEndRecordSize) return failWith(problem, missing);
    // The record may be followed by a comment of up to 65535 bytes, so it can start at most 65557
    // bytes before the end. A smaller file is read whole.
    const int64_t tailSize = std::min<int64_t>(size, kMaxComment + kEndRecordSize);
    QByteArray tail;
    if (!readAt(file, size - tailSize, tailSize, tail))
        return failWith(problem, QStringLiteral("the end of the file cannot be read"));
    // A record must fit before the end: the search starts 22 bytes from it.
    int64_t hit = -1;
    const char* bytes = tail.constData();
    // Goes backwards and stops at the first signature met, that is, the last one in the file.
    // Starting 22 bytes before the end also keeps the fixed fields read below inside `tail`.
    for (int64_t i = tailSize - kEndRecordSize; i >= 0 && hit < 0; --i)
        if (std::memcmp(bytes + i, "PK\x05\x06", 4) == 0) hit = i;
    if (hit < 0) return failWith(problem, missing);
    const char* r = tail.constData() + hit;
    // Turns the index in the tail into a file offset. In a file of 100000 bytes the tail starts at
    // 34443; a record without comment is found at index 65535, which is offset 99978, just 22
    // bytes before the end.
    const int64_t position = size - tailSize + hit;
    const uint64_t commentLength = le(r + 20, 2);
    // The number of this disk and that of the disk where the directory starts must agree. The
    // Zip64 record gets the same check.
    if (le(r + 4, 2) != le(r + 6, 2))
        return failWith(problem, QStringLiteral("the archive spans several disks"));
    // The comment may stop short of the end of the file, as bytes after it are accepted, but it
    // must not run past it.
    if (position + kEndRecordSize + int64_t(commentLength) > size)
        return failWith(problem, QStringLiteral("the end record is cut short: its comment of %1 "
                                                "bytes runs past the end of the file")
                                     .arg(commentLength));
    end.position = position;
    end.entries = le(r + 10, 2);
    end.directorySize = le(r + 12, 4);
    end.directoryOffset = le(r + 16, 4);
    end.comment = tail.mid(hit + kEndRecordSize, qsizetype(commentLength));
    // One value at its maximum is enough to require the Zip64 record, which then supplies all
    // three.
    if (end.entries == 0xffff || end.directorySize == k32 || end.directoryOffset == k32)
        return readZip64End(file, position, end, problem);
    return true;
}

// Replaces the 32-bit values that say "see the Zip64 field" with those of its extra field.
bool applyZip64Extra(const char* extra, int64_t length, ZipEntry& entry) {
    // The extra field is a row of blocks, each with a 2-byte tag, a 2-byte size and that many
    // bytes of data. A block of 5 data bytes moves `at` on by 9; fewer than 4 bytes left over end
    // the search.
    for (int64_t at = 0; at + 4 <= length;) {
        const uint64_t tag = le(extra + at, 2), size = le(extra + at + 2, 2);
        if (at + 4 + int64_t(size) > length) return false;
        if (tag == 1) {
            const char* p = extra + at + 4;
            int64_t used = 0;
            // The block holds 8 bytes only for those values that are marked, in this fixed order.
            // If the offset alone is marked, the first 8 bytes are the offset. Reordering the list
            // would assign the numbers to the wrong fields.
            for (uint64_t* field :
                 {&entry.uncompressedSize, &entry.compressedSize, &entry.localHeaderOffset}) {
                if (*field != k32) continue;
                if (used + 8 > int64_t(size)) return false;
                *field = le(p + used, 8);
                used += 8;
            }
            return true;
        }
        at += 4 + int64_t(size);
    }
    // Reached when there is no Zip64 block. That is a failure, because the caller asks only when
    // some value needs one.
    return false;
}

// A name too long to take is shown by its start.
constexpr int kShownNameStart = 60;

// Parses the entry at `at` and moves `at` to the next one only on success. The caller must have
// set entry.index, which the messages show counted from 1.
bool readEntry(const QByteArray& directory, int64_t& at, ZipEntry& entry, QString& problem) {
    const QString damaged =
        QStringLiteral("entry %1 of the directory is damaged: ").arg(entry.index + 1);
    if (at + kCentralRecordSize > directory.size())
        return failWith(problem, damaged + QStringLiteral("the directory ends inside it"));
    const char* r = directory.constData() + at;
    if (std::memcmp(r, "PK\x01\x02", 4) != 0)
        return failWith(problem, damaged + QStringLiteral("it does not start as an entry does"));
    const int64_t nameLength = int64_t(le(r + 28, 2)), extraLength = int64_t(le(r + 30, 2)),
                  commentLength = int64_t(le(r + 32, 2));
    // The three lengths are 16-bit values, so an entry is at most 46 + 3 × 65535 = 196651 bytes
    // long and the sum cannot overflow.
    const int64_t next = at + kCentralRecordSize + nameLength + extraLength + commentLength;
    // Cut at the end of the directory, because the messages below need a name to show even when
    // the entry is found to run past that end.
    const QByteArray nameStart(
        r + kCentralRecordSize,
        qsizetype(std::min<int64_t>(nameLength, directory.size() - at - kCentralRecordSize)));
    const auto named = [&](const QString& why) {
        const QString name = memberName(nameStart, uint16_t(le(r + 8, 2)), uint16_t(le(r + 4, 2)));
        return failWith(problem, PrintableName(name, kShownNameStart) + QStringLiteral(": ") + why);
    };
    // Tested before the entry's end, so that an overlong name is reported as such even when it
    // also makes the entry run out of the directory.
    if (nameLength > kMaxNameBytes)
        return named(QStringLiteral("its name is %1 bytes long, and the installer takes names "
                                    "of up to %2 bytes")
                         .arg(nameLength)
                         .arg(kMaxNameBytes));
    if (next > directory.size())
        return named(QStringLiteral("its entry runs past the end of the directory"));
    entry.versionMadeBy = uint16_t(le(r + 4, 2));
    entry.flags = uint16_t(le(r + 8, 2));
    entry.method = uint16_t(le(r + 10, 2));
    entry.dosTime = uint16_t(le(r + 12, 2));
    entry.dosDate = uint16_t(le(r + 14, 2));
    entry.crc = uint32_t(le(r + 16, 4));
    entry.compressedSize = le(r + 20, 4);
    entry.uncompressedSize = le(r + 24, 4);
    entry.externalAttributes = uint32_t(le(r + 38, 4));
    entry.localHeaderOffset = le(r + 42, 4);
    entry.name = memberName(QByteArray(r + kCentralRecordSize, qsizetype(nameLength)), entry.flags,
                            entry.versionMadeBy);
    // Tested on the values as read, before applyZip64Extra overwrites them. An entry with no
    // marked value needs no Zip64 block, and its extra field is not looked at.
    const bool needs64 = entry.compressedSize == k32 || entry.uncompressedSize == k32 ||
                         entry.localHeaderOffset == k32;
    if (needs64 && !applyZip64Extra(r + kCentralRecordSize + nameLength, extraLength, entry))
        return named(QStringLiteral("its Zip64 sizes are missing or cut short"));
    at = next;
    return true;
}

// Each member's data offset, from its local header; then no two members, the blocks before
// the archive or its directory may share a byte.
bool checkSpans(QIODevice& file, std::vector<ZipEntry>& entries, int64_t archiveStart,
                int64_t directoryOffset, QString& problem) {
    struct Span {
        int64_t start, end;
        const ZipEntry* entry;
    };
    std::vector<Span> spans;
    spans.reserve(entries.size());
    char head[kLocalHeaderSize];
    for (ZipEntry& entry : entries) {
        // An offset of 2^63 or more becomes negative here, which the test for at < 0 then catches.
        const int64_t at = int64_t(entry.localHeaderOffset);
        if (at < 0 || at > directoryOffset - kLocalHeaderSize || !file.seek(at) ||
            file.read(head, kLocalHeaderSize) != kLocalHeaderSize ||
            std::memcmp(head, "PK\x03\x04", 4) != 0) {
            problem =
                QStringLiteral("%1: its local header is missing").arg(PrintableName(entry.name));
            return false;
        }
        // The lengths of name and extra field are taken from the local header, as they may differ
        // from those in the directory. A header at 1000 with a name of 8 bytes and an extra field
        // of 28 puts the data at 1000 + 30 + 8 + 28 = 1066.
        entry.dataOffset =
            at + kLocalHeaderSize + int64_t(le(head + 26, 2)) + int64_t(le(head + 28, 2));
        // Held at 0 because a negative difference would turn into a huge unsigned number.
        // Comparing the size with this room also avoids adding an unchecked 64-bit size to an
        // offset.
        const uint64_t room = uint64_t(std::max<int64_t>(directoryOffset - entry.dataOffset, 0));
        if (entry.dataOffset > directoryOffset || entry.compressedSize > room) {
            problem = QStringLiteral("%1: its data runs into the directory")
                          .arg(PrintableName(entry.name));
            return false;
        }
        // The span runs from the local header to the end of the data, end excluded. The pointer
        // stays valid because `entries` neither grows nor shrinks in this function.
        spans.push_back({at, entry.dataOffset + int64_t(entry.compressedSize), &entry});
    }
    // Once sorted by start, comparing neighbours is enough to find an overlap. Two members that
    // merely touch, one ending at 500 and the next starting there, are accepted.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.start < b.start; });
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].start < archiveStart) {
            problem = QStringLiteral("%1: its data overlaps the installer's configuration")
                          .arg(PrintableName(spans[i].entry->name));
            return false;
        }
        if (i > 0 && spans[i].start < spans[i - 1].end) {
            problem = QStringLiteral("%1 and %2 share their data")
                          .arg(PrintableName(spans[i - 1].entry->name),
                               PrintableName(spans[i].entry->name));
            return false;
        }
    }
    return true;
}

// Tries UTF-8 first and falls back to memberName, with flags and version 0, when the bytes are not
// valid UTF-8. The decoder does its work in the conversion to QString, so hasError means something
// only after it.
QString commentText(const QByteArray& comment) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(comment);
    return utf8.hasError() ? memberName(comment, 0, 0) : text;
}

} // namespace

// Entries made on Unix keep the file mode in the upper 16 bits of the attributes: 0xA1FF there is
// octal 120777, a symbolic link. For other systems those bits are not a mode, and the answer is
// false.
bool ZipEntry::isSymbolicLink() const {
    return (versionMadeBy >> 8) == kHostUnix && S_ISLNK((externalAttributes >> 16) & 0xffff);
}

// Only the nine permission bits are returned, so a stored mode of octal 100755 gives 0755. A 0 can
// mean either an entry not made on Unix or one without permissions.
uint32_t ZipEntry::unixMode() const {
    return (versionMadeBy >> 8) == kHostUnix ? (externalAttributes >> 16) & 0777 : 0;
}

namespace {

// The directory the end record describes, read whole.
bool readDirectory(QIODevice& file, const EndRecord& end, QByteArray& directory, QString& problem) {
    // The first test guarantees that the subtraction in the second cannot go below zero; adding
    // offset and size instead could overflow.
    if (end.directoryOffset > uint64_t(end.position) ||
        end.directorySize > uint64_t(end.position) - end.directoryOffset)
        return failWith(problem, QStringLiteral("the end record places the directory (%1 bytes "
                                                "at offset %2) outside the archive")
                                     .arg(end.directorySize)
                                     .arg(end.directoryOffset));
    // An entry takes at least 46 bytes, so a directory of 1000 bytes can hold no more than 21.
    // This also bounds the count before readListing reserves memory for it.
    if (end.entries > end.directorySize / kCentralRecordSize)
        return failWith(problem, QStringLiteral("the end record counts %1 entries, more than "
                                                "a directory of %2 bytes can hold")
                                     .arg(end.entries)
                                     .arg(end.directorySize));
    if (!readAt(file, int64_t(end.directoryOffset), int64_t(end.directorySize), directory))
        return failWith(problem, QStringLiteral("the directory cannot be read"));
    return true;
}

// Fills `result` step by step, so after a failure it may hold some of the entries;
// ReadArchiveDirectory passes in a local one and discards it then. Directory bytes beyond the
// counted entries are not examined.
bool readListing(QIODevice& file, ArchiveListing& result, int64_t archiveStart, QString& problem) {
    EndRecord end;
    QByteArray directory;
    if (!readEndRecord(file, end, problem) || !readDirectory(file, end, directory, problem))
        return false;
    result.comment = end.comment;
    result.entries.reserve(size_t(end.entries));
    int64_t at = 0;
    for (uint64_t i = 0; i < end.entries; ++i) {
        ZipEntry entry;
        // Must be computed before readEntry, which moves `at` on to the next entry.
        entry.centralOffset = int64_t(end.directoryOffset) + at;
        entry.index = int64_t(i);
        if (!readEntry(directory, at, entry, problem)) return false;
        result.totalBytes += entry.uncompressedSize;
        result.entries.push_back(std::move(entry));
    }
    // Comes last because it needs the offsets of all members, and it is the step that fills in
    // each dataOffset.
    return checkSpans(file, result.entries, archiveStart, int64_t(end.directoryOffset), problem);
}

} // namespace

// `listing` is assigned only on success and otherwise keeps its former contents. `problem` may be
// null when the reason is not wanted.
bool ReadArchiveDirectory(QIODevice& file, ArchiveListing& listing, int64_t archiveStart,
                          QString* problem) {
    ArchiveListing result;
    QString why;
    if (!readListing(file, result, archiveStart, why)) {
        if (problem) *problem = why;
        return false;
    }
    listing = std::move(result);
    return true;
}

// The list is flat: a row, given as parent, has no children.
int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= names_.size()) return {};
    // One row per member, read as the package wrote it: a line break or a direction mark in a
    // name would forge rows or reorder the list.
    if (role == Qt::DisplayRole) return PrintableName(names_[index.row()]);
    return {};
}

namespace {

// Ignores case first and uses it only to break ties, so "a.txt" comes before "B.txt", and "A.txt"
// before "a.txt". Two different names thus have a definite order, whatever order they arrived in.
bool listOrder(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

// Relies on names_ being sorted by listOrder, as setNames leaves it. A name already present is
// inserted again, after its equals. The mark goes in at the same row, since names_ and selected_
// must stay in step; the rows below move down by one.
int FileListModel::add(const QString& name) {
    const int row =
        int(std::upper_bound(names_.begin(), names_.end(), name, listOrder) - names_.begin());
    beginInsertRows({}, row, row);
    names_.insert(row, name);
    selected_.insert(selected_.begin() + row, false);
    endInsertRows();
    return row;
}

// Replaces the whole list and clears every selection mark.
void FileListModel::setNames(QStringList names) {
    beginResetModel();
    // Both lists are given the same names: the second is sorted already.
    if (!std::is_sorted(names.begin(), names.end(), listOrder))
        std::stable_sort(names.begin(), names.end(), listOrder);
    names_ = std::move(names);
    selected_.assign(size_t(names_.size()), false);
    endResetModel();
}

// `gone` is indexed by the rows as they are before the call, and rows past its end are kept: for
// a, b and c, a `gone` of {false, true} leaves a and c. Kept rows retain their order and their
// marks.
void FileListModel::removeRows(const std::vector<bool>& gone) {
    beginResetModel();
    QStringList kept;
    std::vector<bool> keptSelected;
    for (int row = 0; row < names_.size(); ++row) {
        if (size_t(row) < gone.size() && gone[size_t(row)]) continue;
        kept.append(names_[row]);
        keptSelected.push_back(selected_[size_t(row)]);
    }
    names_ = std::move(kept);
    selected_ = std::move(keptSelected);
    endResetModel();
}

bool FileListModel::isSelected(int row) const {
    return row >= 0 && row < int(selected_.size()) && selected_[size_t(row)];
}

// A row outside the list is ignored. The model sends no signal for a changed mark, so a view does
// not learn of it from here.
void FileListModel::setSelected(int row, bool selected) {
    if (row >= 0 && row < int(selected_.size())) selected_[size_t(row)] = selected;
}

void FileListModel::selectAll() {
    std::fill(selected_.begin(), selected_.end(), true);
}

bool FileListModel::anySelected() const {
    return std::find(selected_.begin(), selected_.end(), true) != selected_.end();
}

// On failure both lists keep what they had and run.archive holds nothing but the reason. On
// success the models sort the names while run.archive.entries stays in directory order, so a row
// number in a list is not an index into the entries.
bool FillFileLists(InstallerRun& run, QWidget* dialog, FileListModel& plain,
                   FileListModel& selectable) {
    // Cleared first, so that a listing from an earlier call does not outlive a failure of this
    // one.
    run.archive = ArchiveListing();
    PackageFile file(run.ownPath);
    ArchiveListing listing;
    if (!file.open()) {
        run.archive.problem = run.ownPath + QStringLiteral(": the file cannot be read");
        return false;
    }
    if (!ReadArchiveDirectory(file.device(), listing, run.archiveOffset, &run.archive.problem))
        return false;
    if (!listing.comment.isEmpty() && run.options.ShowZipComment)
        run.boxes->show(run.owner ? run.owner : dialog, run.options.title,
                        {commentText(listing.comment)}, mb::Ok | mb::IconInformation);
    QStringList names;
    names.reserve(qsizetype(listing.entries.size()));
    for (const ZipEntry& entry : listing.entries)
        names.append(entry.name);
    plain.setNames(std::move(names));
    // Takes the names back from `plain`, already sorted, which spares the second model the
    // sorting.
    selectable.setNames(plain.names());
    // Moved last, as the comment and the names are still read from `listing` above.
    run.archive = std::move(listing);
    return true;
}

} // namespace installer
