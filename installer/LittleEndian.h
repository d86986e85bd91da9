#pragma once
// Little-endian numbers of the package formats (ELF, the blocks, zip), 2, 4 or 8 bytes wide.

#include <QByteArray>
#include <cstdint>

namespace installer {

// The number of `width` bytes at `p`.
uint64_t readLittleEndian(const char* p, int width);
// The number at `at` of `bytes`, or 0 when it does not lie inside them.
uint64_t readLittleEndian(const QByteArray& bytes, int64_t at, int width);
// Appends `value` in `width` bytes.
void appendLittleEndian(QByteArray& out, uint64_t value, int width);

} // namespace installer
