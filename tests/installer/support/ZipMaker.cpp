/*
 * Builds a whole zip archive in memory in one pass over the members. The pass fills two buffers,
 * local records in one and directory records in the other, and keeps the members' offsets for
 * later ones to share. The buffers are then joined, followed by the end record and the comment.
 * Declared values go into the headers as given and leave the written data unchanged.
 */
#include "tests/installer/support/ZipMaker.h"

#include "installer/LittleEndian.h"

#include <zlib.h>

namespace installer_testing {

namespace {

void u16(QByteArray& out, uint64_t v) {
    installer::appendLittleEndian(out, v, 2);
}
void u32(QByteArray& out, uint64_t v) {
    installer::appendLittleEndian(out, v, 4);
}
void u64(QByteArray& out, uint64_t v) {
    installer::appendLittleEndian(out, v, 8);
}

} // namespace

QByteArray ZipMaker::bytes(int64_t base) const {
    QByteArray local, central;
    std::vector<uint64_t> offsets;
    for (const ZipMember& m : members) {
        const uint32_t crc = uint32_t(
            crc32(0, reinterpret_cast<const Bytef*>(m.data.constData()), uInt(m.data.size())));
        // With base 100 and 40 bytes of local records so far, the next record starts at 140. A
        // sharing member must name an index below its own, or at() throws.
        const uint64_t offset =
            m.sharesDataOf ? offsets.at(*m.sharesDataOf) : uint64_t(base + local.size());
        offsets.push_back(offset);
        const uint64_t size = m.declaredSize.value_or(uint64_t(m.data.size()));
        QByteArray extra;
        if (m.zip64Sizes) {
            // Zip64 field: id 1, 16 bytes of content, then the uncompressed and the compressed
            // size. The directory's 32-bit sizes become 0xffffffff, which sends the reader here.
            u16(extra, 1);
            u16(extra, 16);
            u64(extra, size);
            u64(extra, uint64_t(m.data.size()));
        }
        if (!m.sharesDataOf) {
            local += QByteArray("PK\x03\x04", 4);
            u16(local, 20);
            u16(local, m.flags);
            u16(local, 0);
            u32(local, 0x00210000); // 1 Jan 1980
            u32(local, crc);
            u32(local, m.data.size());
            u32(local, m.data.size());
            u16(local, m.name.size());
            u16(local, 0);
            local += m.name + m.data;
        }

        central += QByteArray("PK\x01\x02", 4);
        u16(central, m.versionMadeBy);
        u16(central, 20);
        u16(central, m.flags);
        u16(central, 0);
        u32(central, 0x00210000);
        u32(central, crc);
        u32(central, m.zip64Sizes ? 0xffffffffu : uint64_t(m.data.size()));
        u32(central, m.zip64Sizes ? 0xffffffffu : size);
        u16(central, m.name.size());
        u16(central, extra.size());
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, m.externalAttributes);
        u32(central, offset);
        central += m.name + extra;
    }
    QByteArray end("PK\x05\x06", 4);
    u16(end, 0);
    u16(end, directoryDisk);
    u16(end, declaredEntries.value_or(uint16_t(members.size())));
    u16(end, declaredEntries.value_or(uint16_t(members.size())));
    u32(end, central.size());
    u32(end, declaredDirectoryOffset.value_or(uint32_t(base + local.size())));
    u16(end, declaredCommentLength.value_or(uint16_t(comment.size())));
    return local + central + end + comment;
}

} // namespace installer_testing
