#include "installer/ElfImage.h"

#include "installer/LittleEndian.h"

#include <QByteArray>
#include <QIODevice>
#include <algorithm>

namespace installer {

namespace {

constexpr uint32_t kNoBits = 8; // a section that takes no room in the file

// The field layout of the two ELF classes, as byte offsets and widths.
struct Layout {
    int word; // width of an offset or size
    int phoff, shoff, phentsize, phnum, shentsize, shnum;
    int pOffset, pFilesz;         // in a program header
    int shType, shOffset, shSize; // in a section header
};
constexpr Layout kElf32{4, 28, 32, 42, 44, 46, 48, 4, 16, 4, 16, 20};
constexpr Layout kElf64{8, 32, 40, 54, 56, 58, 60, 8, 32, 4, 24, 32};

uint64_t field(const QByteArray& bytes, int64_t at, int width) {
    return readLittleEndian(bytes, at, width);
}

uint64_t endOf(uint64_t offset, uint64_t size) {
    return offset > UINT64_MAX - size ? UINT64_MAX : offset + size;
}

// The table at `offset` of `count` entries, read only when it lies inside the file.
QByteArray readTable(QIODevice& file, uint64_t offset, uint64_t bytes) {
    if (bytes == 0 || endOf(offset, bytes) > uint64_t(file.size()) || !file.seek(int64_t(offset)))
        return {};
    QByteArray table = file.read(int64_t(bytes));
    return table.size() == int64_t(bytes) ? table : QByteArray();
}

} // namespace

int64_t ElfImageEnd(QIODevice& file) {
    if (!file.seek(0)) return -1;
    const QByteArray head = file.read(64);
    if (head.size() < 52 ||
        !head.startsWith("\x7f"
                         "ELF") ||
        head[5] != 1 || (head[4] != 1 && head[4] != 2))
        return -1;
    const Layout& l = head[4] == 1 ? kElf32 : kElf64;
    if (head.size() < l.shnum + 2) return -1;
    const uint64_t phoff = field(head, l.phoff, l.word), shoff = field(head, l.shoff, l.word);
    const uint64_t phentsize = field(head, l.phentsize, 2), phnum = field(head, l.phnum, 2);
    const uint64_t shentsize = field(head, l.shentsize, 2), shnum = field(head, l.shnum, 2);
    uint64_t end = std::max<uint64_t>(head.size(), endOf(phoff, phentsize * phnum));
    end = std::max(end, endOf(shoff, shentsize * shnum));

    const QByteArray programs = readTable(file, phoff, phentsize * phnum);
    for (uint64_t i = 0; i < phnum && !programs.isEmpty(); ++i) {
        const int64_t at = int64_t(i * phentsize);
        end = std::max(end, endOf(field(programs, at + l.pOffset, l.word),
                                  field(programs, at + l.pFilesz, l.word)));
    }
    const QByteArray sections = readTable(file, shoff, shentsize * shnum);
    for (uint64_t i = 0; i < shnum && !sections.isEmpty(); ++i) {
        const int64_t at = int64_t(i * shentsize);
        if (field(sections, at + l.shType, 4) == kNoBits) continue;
        end = std::max(end, endOf(field(sections, at + l.shOffset, l.word),
                                  field(sections, at + l.shSize, l.word)));
    }
    return int64_t(std::min<uint64_t>(end, INT64_MAX));
}

} // namespace installer
