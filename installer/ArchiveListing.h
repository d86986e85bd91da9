#pragma once
// The archive's directory, read from the end of the installer's own file with every count,
// length and offset checked against what the file holds.

#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QIODevice;
class QWidget;

namespace installer {

struct InstallerRun;

constexpr int kMaxNameBytes = 515;

struct ZipEntry {
    QString name; // as text, see memberName()
    uint16_t versionMadeBy = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t crc = 0;
    uint32_t externalAttributes = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    uint64_t localHeaderOffset = 0; // from the start of the file
    int64_t centralOffset = 0;      // of its directory record, from the start of the file
    int64_t index = 0;              // in directory order
    int64_t dataOffset = 0;         // of its data, after its local header

    bool encrypted() const { return flags & 1; }
    bool isFolder() const { return name.endsWith(u'/') || name.endsWith(u'\\'); }
    // Made on Unix with the mode of a symbolic link.
    bool isSymbolicLink() const;
    // The Unix permission bits stored for it (0 when it was not made on Unix).
    uint32_t unixMode() const;
};

struct ArchiveListing {
    std::vector<ZipEntry> entries; // directory order
    uint64_t totalBytes = 0;       // uncompressed, all members
    QByteArray comment;
    QString problem; // why the last listing failed, when known
};

// Reads the directory of the zip archive that ends `file` (open, random access). False, with
// the reason in `problem` (the member first where there is one), when the end record is missing
// or cut, the disks differ, the comment or the directory lies past the end, the directory holds
// fewer records than counted, a record is damaged, a name is longer than kMaxNameBytes, a Zip64
// value has no record to read it from, a member's local header is missing, or its data overlaps
// another member's, the directory, or what lies before `archiveStart` (the configuration
// blocks): an archive whose members share their data would write far more than it holds.
bool ReadArchiveDirectory(QIODevice& file, ArchiveListing& listing, int64_t archiveStart = 0,
                          QString* problem = nullptr);

// The file lists of the main dialog: member names sorted (letter case ignored first), each
// with a selection flag.
class FileListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Inserts at the sorted place; the row.
    int add(const QString& name);
    QString name(int row) const { return names_.value(row); }
    const QStringList& names() const { return names_; }
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    void selectAll();
    bool anySelected() const;
    // Replaces every row with `names`, sorted as add() sorts them, none selected.
    void setNames(QStringList names);
    // Removes every row whose flag in `gone` (one per row) is set, in one change.
    void removeRows(const std::vector<bool>& gone);

private:
    QStringList names_;
    std::vector<bool> selected_;
};

// Reads run.ownPath's directory into run.archive and both lists, shows the archive comment
// when run.options.ShowZipComment is set (owned by run.owner, else `dialog`). False when the
// file cannot be read or its directory is damaged; run.archive.problem then says why.
bool FillFileLists(InstallerRun& run, QWidget* dialog, FileListModel& plain,
                   FileListModel& selectable);

} // namespace installer
