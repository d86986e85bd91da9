/*
 * Encrypts and decrypts with a key state that each plain byte advances, so bytes must be handled
 * in order from the first. The state carries over between calls: a member's header has to go
 * through the same object before its data.
 */
#include "installer/Pkware.h"

#include <zlib.h>

namespace installer {

namespace {

uint32_t crcByte(uint32_t crc, uint8_t byte) {
    // The bare table step is needed here, as zlib's crc32 also inverts the value before and after.
    static const z_crc_t* table = get_crc_table();
    return uint32_t(table[(crc ^ byte) & 0xff]) ^ (crc >> 8);
}

} // namespace

PkwareKeys::PkwareKeys(const QByteArray& password) : keys_{0x12345678, 0x23456789, 0x34567890} {
    for (const char c : password)
        update(uint8_t(c));
}

uint8_t PkwareKeys::streamByte() const {
    // Limited to 16 bits, so the product below fits in 32.
    const uint32_t temp = (keys_[2] | 2) & 0xffff;
    return uint8_t((temp * (temp ^ 1)) >> 8);
}

void PkwareKeys::update(uint8_t plain) {
    keys_[0] = crcByte(keys_[0], plain);
    // Relies on unsigned wrap-around at 32 bits.
    keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813u + 1;
    keys_[2] = crcByte(keys_[2], uint8_t(keys_[1] >> 24));
}

void PkwareKeys::decrypt(char* data, int64_t size) {
    for (int64_t i = 0; i < size; ++i) {
        const uint8_t plain = uint8_t(data[i]) ^ streamByte();
        update(plain);
        data[i] = char(plain);
    }
}

void PkwareKeys::encrypt(char* data, int64_t size) {
    for (int64_t i = 0; i < size; ++i) {
        // Read before it is overwritten, since the keys advance by the plain byte in both
        // directions.
        const uint8_t plain = uint8_t(data[i]);
        data[i] = char(plain ^ streamByte());
        update(plain);
    }
}

uint8_t checkByte(uint16_t flags, uint16_t dosTime, uint32_t crc) {
    // With bit 3 set, a time of 0x7a5c gives 0x7a; without it, a CRC of 0x12345678 gives 0x12.
    return (flags & 8) ? uint8_t(dosTime >> 8) : uint8_t(crc >> 24);
}

bool passesCheckByte(const QByteArray& password, const QByteArray& header, uint8_t expected) {
    if (header.size() != kEncryptionHeaderSize) return false;
    QByteArray copy = header;
    PkwareKeys(password).decrypt(copy.data(), copy.size());
    // Only one byte is compared, so about one wrong password in 256 passes too.
    return uint8_t(copy.back()) == expected;
}

} // namespace installer
