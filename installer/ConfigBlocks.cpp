/*
 * Finds and decodes the two configuration blocks that lie between the program image and the
 * archive. LocateConfig must run first: it searches for the text block, checks it, loads run.texts
 * and sets run.optionBlockOffset to the byte after it. ReadOptionBlock starts at that offset,
 * takes its messages and default title from run.texts, fills run.options and sets
 * run.archiveOffset. Each failure shows one error box and returns false, and options may already
 * be partly filled by then.
 */
#include "installer/ConfigBlocks.h"

#include "installer/ElfImage.h"
#include "installer/InstallerRun.h"
#include "installer/LittleEndian.h"
#include "installer/MessageBoxes.h"
#include "installer/Overlay.h"

#include <QFile>
#include <cstring>

namespace installer {

namespace {

constexpr const char* kTestFileName = "~test.exe";

bool fail(InstallerRun& run, const QString& caption, const QString& text) {
    run.boxes->show(nullptr, caption, {text}, mb::Ok | mb::IconError);
    return false;
}

// For failures before the package's own texts are loaded; failText needs run.texts to be filled.
bool failBuiltin(InstallerRun& run, const QString& text) {
    return fail(run, builtin::ErrorCaption, text);
}

bool failText(InstallerRun& run, int index) {
    return fail(run, run.texts[35], run.texts[index]);
}

// Reads exactly `size` bytes at `offset`; false when the file holds fewer.
bool readAt(QIODevice& file, int64_t offset, int64_t size, QByteArray& out) {
    if (offset < 0 || size < 0 || !file.seek(offset)) return false;
    out = file.read(size);
    return out.size() == size;
}

// Offset of the first text-block magic in the search window, or -1.
int64_t findTextMagic(QIODevice& file, int64_t start) {
    const QByteArray magic = textBlockMagic();
    if (!file.seek(start)) return -1;
    QByteArray window = file.read(kSearchWindow + kTextMagicSize + 1);
    if (window.isEmpty()) return -2;
    // The zero padding lets the comparison at the last search position stay inside the buffer when
    // the file ends early. LocateConfig reads the header again from the file, so one that runs
    // past the end is still refused.
    window.resize(kSearchWindow + kTextMagicSize + 1, '\0');
    const char* bytes = window.constData();
    for (int64_t i = 0; i < kSearchWindow; ++i)
        if (bytes[i] == magic[0] && std::memcmp(bytes + i, magic.constData(), kTextMagicSize) == 0)
            return start + i;
    return -1;
}

// Without a slash lastIndexOf gives -1, so mid(0) keeps the whole path as the name.
bool isTestFile(const QString& ownPath) {
    const QString name = ownPath.mid(ownPath.lastIndexOf(u'/') + 1);
    return name.compare(QLatin1String(kTestFileName), Qt::CaseInsensitive) == 0;
}

uint16_t u16At(const QByteArray& bytes, int64_t at) {
    return uint16_t(readLittleEndian(bytes, at, 2));
}

void copyFlags(InstallerOptions& o, uint8_t a, uint8_t b) {
    o.RunCheckboxVisible = a & flags_a::RunCheckboxVisible;
    o.SelectableFileList = a & flags_a::SelectableFileList;
    o.OverwriteGroupVisible = a & flags_a::OverwriteGroupVisible;
    // When both bits are set, overwriting wins over skipping; with neither, the user is asked.
    o.OverwriteMode = (a & flags_a::DefaultOverwrite) ? OverwriteAll
                      : (a & flags_a::DefaultSkip)    ? OverwriteSkip
                                                      : OverwriteConfirm;
    o.WaitThenRemoveFiles = a & flags_a::WaitThenRemoveFiles;
    o.AutoExtract = a & flags_a::AutoExtract;
    // The flags named "No..." are stored inverted, so a zero bit turns the success box, the about
    // addition and the progress window on.
    o.successBox = !(a & flags_a::NoSuccessMessage);
    o.InfoTextView = b & flags_b::InfoTextView;
    o.HideOpenWith = b & flags_b::HideOpenWith;
    o.ShowZipComment = b & flags_b::ShowZipComment;
    o.aboutAddition = !(b & flags_b::NoAboutAddition);
    o.progressWindow = !(b & flags_b::NoProgressWindow);
    o.BackgroundWindow = b & flags_b::BackgroundWindow;
    o.InstallLog = b & flags_b::InstallLog;
}

// Walks the variable fields of an option block; every read stays inside [0, end).
class FieldReader {
public:
    // Keeps a reference, so the block must outlive the reader. The first read that would pass the
    // end clears ok_, and from then on every read returns zero or an empty text, which lets
    // readFields check once at the end.
    FieldReader(const QByteArray& block, int64_t end) : block_(block), end_(end) {}
    bool ok() const { return ok_; }
    int64_t take(int width) {
        // With the end at 40 and the position at 38, a two-byte read succeeds and moves to 40; any
        // further take fails.
        if (!ok_ || pos_ + width > end_) return ok_ = false, 0;
        const int64_t value =
            width == 1 ? uint8_t(block_.at(qsizetype(pos_))) : u16At(block_, pos_);
        pos_ += width;
        return value;
    }
    // The length counts UTF-8 bytes, not characters.
    QString text(int64_t length) {
        if (!ok_ || pos_ + length > end_) return ok_ = false, QString();
        const QString value = QString::fromUtf8(block_.constData() + pos_, qsizetype(length));
        pos_ += length;
        return value;
    }

private:
    const QByteArray& block_;
    int64_t end_;
    int64_t pos_ = kOptionHeadSize;
    bool ok_ = true;
};

// A u16-length text: stored with its present flag set, or cleared when empty.
void optionalText(FieldReader& reader, int64_t length, QString& text, bool& present) {
    text = reader.text(length);
    present = length != 0;
}

bool readFields(InstallerRun& run, const QByteArray& block, int64_t length) {
    InstallerOptions& o = run.options;
    FieldReader reader(block, length);
    // The fields have no tags, so the order of these reads is the format: each length must be
    // taken before its text, and swapping two lines would misread all that follows.
    o.title = reader.text(reader.take(1));
    if (o.title.isEmpty()) o.title = run.texts[18];
    o.extractionFolder = reader.text(reader.take(1));
    optionalText(reader, reader.take(2), o.command, o.runCommand);
    // Without a command there is nothing for the checkbox to offer, whatever the flag byte said.
    if (!o.runCommand) o.RunCheckboxVisible = false;
    // The style sits between the question's length and its text, so the length is held until the
    // style has been read.
    const int64_t questionLength = reader.take(2);
    o.questionStyle = uint16_t(reader.take(2));
    optionalText(reader, questionLength, o.questionText, o.questionPresent);
    optionalText(reader, reader.take(2), o.aboutText, o.aboutPresent);
    optionalText(reader, reader.take(2), o.infoText, o.infoPresent);
    return reader.ok();
}

} // namespace

// A negative result from ElfImageEnd selects the fixed start offset instead.
int64_t configSearchStart(QIODevice& file) {
    const int64_t elfEnd = ElfImageEnd(file);
    return elfEnd >= 0 ? elfEnd : kSearchStartNotElf;
}

bool LocateConfig(InstallerRun& run, QIODevice& file) {
    const int64_t offset = findTextMagic(file, configSearchStart(file));
    if (offset < 0) return failBuiltin(run, builtin::IncorrectSize);
    QByteArray head;
    if (!readAt(file, offset, kTextHeadSize, head) || !head.startsWith(textBlockMagic()))
        return failBuiltin(run, builtin::IncorrectSize);
    // The total counts the header too, while the checksum covers only the body behind it.
    const int64_t total = readLittleEndian(head, kTextMagicSize, 4);
    const uint32_t stored = uint32_t(readLittleEndian(head, 9, 4));
    // The stored total is checked against the file before anything is allocated for it.
    QByteArray block;
    if (total < kTextHeadSize || total > file.size() - offset ||
        !readAt(file, offset, total, block))
        return failBuiltin(run, builtin::IncorrectSize);
    const char* body = block.constData() + kTextHeadSize;
    const int64_t bodySize = total - kTextHeadSize;
    // A mismatch is let through only for the test file name, and only when the stored sum is zero.
    if (BlockChecksum(body, bodySize) != stored && !(isTestFile(run.ownPath) && stored == 0))
        return failBuiltin(run, builtin::Damaged);
    if (run.texts.ParseStrings(body, bodySize) != 0)
        return failBuiltin(run, builtin::IncorrectSize);
    // The blocks are adjacent: a text block at 200000 with a total of 3000 puts the option block
    // at 203000.
    run.optionBlockOffset = offset + total;
    return true;
}

bool LocateConfig(InstallerRun& run) {
    QFile file(run.ownPath);
    if (!file.open(QIODevice::ReadOnly)) return failBuiltin(run, builtin::Damaged);
    return LocateConfig(run, file);
}

bool ReadOptionBlock(InstallerRun& run, QIODevice& file) {
    const QByteArray magic = optionBlockMagic();
    QByteArray head;
    if (!readAt(file, run.optionBlockOffset, kOptionHeadSize, head) || !head.startsWith(magic))
        return failText(run, 42);
    // The version is checked before the length and flags are used, so another layout gets its own
    // message.
    if (u16At(head, 4) != kOptionVersion) return failText(run, 31);
    const int64_t length = u16At(head, 6);
    copyFlags(run.options, uint8_t(head[8]), uint8_t(head[9]));
    QByteArray block;
    // Two bytes beyond the block are read along with it for the signature test below. readFields
    // gets only the block's length as its end, so no field can run into them.
    if (length < kOptionHeadSize || !readAt(file, run.optionBlockOffset, length + 2, block) ||
        !block.startsWith(magic) || !readFields(run, block, length))
        return failText(run, 42);
    const QByteArray signature = block.mid(length, 2);
    // The archive must begin right behind the block. The title has been read by now and can serve
    // as the caption.
    if (signature != "PK" && signature != "MS") return fail(run, run.options.title, run.texts[40]);
    // For a block at 203000 with length 120, the archive starts at 203120.
    run.archiveOffset = run.optionBlockOffset + length;
    return true;
}

bool ReadOptionBlock(InstallerRun& run) {
    QFile file(run.ownPath);
    if (!file.open(QIODevice::ReadOnly)) return failText(run, 37);
    return ReadOptionBlock(run, file);
}

} // namespace installer
