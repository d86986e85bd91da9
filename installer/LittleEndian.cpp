/*
 * Builds and splits integers byte by byte, so the result does not depend on the host's byte order.
 */
#include "installer/LittleEndian.h"

namespace installer {

uint64_t readLittleEndian(const char* p, int width) {
    uint64_t value = 0;
    // Bytes 34 12 give 0x12, then 0x1234; the cast keeps a negative char from sign-extending.
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | uint8_t(p[i]);
    return value;
}

uint64_t readLittleEndian(const QByteArray& bytes, int64_t at, int width) {
    if (at < 0 || at + width > bytes.size()) return 0;
    return readLittleEndian(bytes.constData() + at, width);
}

void appendLittleEndian(QByteArray& out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i, value >>= 8)
        out.append(char(value & 0xff));
}

} // namespace installer
