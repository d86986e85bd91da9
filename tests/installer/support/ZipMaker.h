#pragma once
// Hand-made zip archives for the installer's tests: stored members with any name bytes, flags,
// host and declared sizes, so damaged and unusual directories can be written on purpose.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace installer_testing {

struct ZipMember {
    QByteArray name;
    QByteArray data;
    uint16_t flags = 0;
    uint16_t versionMadeBy = (3 << 8) | 20; // Unix
    uint32_t externalAttributes = 0100644u << 16;
    std::optional<uint64_t> declaredSize; // uncompressed size stated in the directory
    bool zip64Sizes = false;              // sizes in a Zip64 extra field
    // The index of an earlier member whose data this one's directory record points at (its
    // own data is not written): overlapping entries.
    std::optional<size_t> sharesDataOf;
};

struct ZipMaker {
    std::vector<ZipMember> members;
    QByteArray comment;
    std::optional<uint16_t> declaredEntries;
    std::optional<uint32_t> declaredDirectoryOffset;
    std::optional<uint16_t> declaredCommentLength;
    uint16_t directoryDisk = 0;

    // The archive as it would be written at file offset `base` (offsets count from the file's
    // start).
    QByteArray bytes(int64_t base) const;
};

} // namespace installer_testing
