// libFuzzer target: arbitrary bytes as the installer's own file, read by the configuration
// search, the option-block reader and the archive listing, then extracted into a folder whose
// writes are all discarded. Built and run by tests/fuzz/run.
#include "installer/ArchiveListing.h"
#include "installer/ConfigBlocks.h"
#include "installer/Extraction.h"
#include "installer/ExtractionDialogs.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/OutputFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class SilentBoxes : public installer::MessageBoxes {
public:
    int show(QWidget*, const QString& caption, const QStringList& lines, uint32_t) override {
        shown += caption.size() + lines.join(u'\n').size();
        return installer::mb::IdOk;
    }
    qsizetype shown = 0;
};

// Answers every question Yes and every password prompt with one wrong try, then Skip.
class FuzzDialogs : public installer::ExtractionDialogs {
public:
    void openProgress(installer::InstallerRun&, QWidget*, bool) override {}
    void closeProgress() override {}
    bool progress(installer::InstallerRun&, const QString& name, int position) override {
        seen += name.size() + position;
        return false;
    }
    int question(installer::InstallerRun&, const QString&) override {
        return installer::answer::Yes;
    }
    installer::PasswordAnswer password(installer::InstallerRun&, const QString&) override {
        if (++prompts % 2) return {installer::PasswordAnswer::Ok, QStringLiteral("guess")};
        return {installer::PasswordAnswer::Skip, {}};
    }
    qsizetype seen = 0;
    int prompts = 0;
};

// Takes every write without touching the disk.
class DiscardingOutput : public installer::OutputFiles {
public:
    int create(const QString&, uint32_t, Status& status) override {
        status = Status::Ok;
        return 0;
    }
    Status write(int, const char* data, size_t size) override {
        sum += size ? uint8_t(data[size - 1]) : 0;
        return Status::Ok;
    }
    Status commit(int, const QString&, uint32_t, int64_t) override { return Status::Ok; }
    void discard(int) override {}
    bool makeFolder(const QString&) override { return true; }
    Status keepAside(const QString&, QString& kept) override {
        kept = QStringLiteral("/kept");
        return Status::Ok;
    }
    unsigned sum = 0;
};

// Nothing is written into it (the output discards everything); it goes when the process ends.
QString extractionFolder() {
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/installer-fuzz-XXXXXX"));
    return folder.path();
}

void listAndExtract(installer::InstallerRun& run, QBuffer& buffer) {
    if (!installer::ReadArchiveDirectory(buffer, run.archive)) return;
    installer::FileListModel selectable;
    for (const installer::ZipEntry& entry : run.archive.entries)
        selectable.add(entry.name);
    selectable.selectAll();
    installer::CreateExtractionLists(run);
    installer::ExtractionRequest request;
    request.folderField = extractionFolder();
    request.selectable = &selectable;
    FuzzDialogs dialogs;
    DiscardingOutput output;
    installer::ExtractArchive(run, request, dialogs, output, buffer);
}

} // namespace

// The first byte chooses the file: 0 takes the rest as the whole file (an ELF image or none),
// anything else puts the rest at offset 30000 of a file that is not ELF.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QByteArray file = data[0] == 0 ? rest : QByteArray(installer::kSearchStartNotElf, '\0') + rest;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    SilentBoxes boxes;
    installer::InstallerRun run;
    run.boxes = &boxes;
    run.ownPath = QStringLiteral("/fuzz/~test.exe");
    if (installer::LocateConfig(run, buffer)) installer::ReadOptionBlock(run, buffer);
    // The listing and the extraction run whatever the blocks said, so damaged archives behind
    // damaged blocks are read too.
    run.options.SelectableFileList = data[0] & 2;
    run.options.progressWindow = true;
    listAndExtract(run, buffer);
    return 0;
}
