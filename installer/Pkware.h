#pragma once
// The zip format's traditional PKWARE decryption (the system's zip library has none): three
// keys updated by every plain byte, a 12-byte header whose last byte checks the password.

#include <QByteArray>
#include <cstdint>

namespace installer {

constexpr int kEncryptionHeaderSize = 12;

class PkwareKeys {
public:
    explicit PkwareKeys(const QByteArray& password);
    // Decrypts `size` bytes in place.
    void decrypt(char* data, int64_t size);
    // Encrypts in place (for tests and tools that make encrypted members).
    void encrypt(char* data, int64_t size);

private:
    uint8_t streamByte() const;
    void update(uint8_t plain);

    uint32_t keys_[3];
};

// The value the last decrypted header byte must have: the high byte of the DOS time when the
// member's sizes follow it (flag bit 3), else the high byte of its CRC.
uint8_t checkByte(uint16_t flags, uint16_t dosTime, uint32_t crc);

// Decrypts a copy of `header` with `password` and compares its last byte to `expected`.
bool passesCheckByte(const QByteArray& password, const QByteArray& header, uint8_t expected);

} // namespace installer
