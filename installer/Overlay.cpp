/*
 * Builds the text and option blocks in memory: each body is assembled first, because the head
 * before it carries a length that counts head and body together. The text block's head also holds
 * a checksum of its body, while the option block has none. Numbers are stored little-endian, and
 * both magics are restored from their stored form only when asked for.
 */
#include "installer/Overlay.h"

#include "installer/LittleEndian.h"

namespace installer {

namespace {

// Stored one less in the first byte; see the header.
constexpr char kStoredTextMagic[kTextMagicSize + 1] = "RFXT\x1a";
constexpr char kStoredOptionMagic[kOptionMagicSize + 1] = "RFXO";

QByteArray realMagic(const char* stored, int size) {
    QByteArray magic(stored, size);
    magic[0] = char(magic[0] + 1);
    return magic;
}

void appendU16(QByteArray& out, uint16_t value) {
    appendLittleEndian(out, value, 2);
}
void appendU32(QByteArray& out, uint32_t value) {
    appendLittleEndian(out, value, 4);
}

} // namespace

QByteArray textBlockMagic() {
    return realMagic(kStoredTextMagic, kTextMagicSize);
}
QByteArray optionBlockMagic() {
    return realMagic(kStoredOptionMagic, kOptionMagicSize);
}

uint32_t BlockChecksum(const char* bytes, int64_t count) {
    uint8_t lanes[4] = {0, 0, 0, 0};
    for (int64_t i = 0; i < count; ++i)
        lanes[i % 4] ^= uint8_t(bytes[i]);
    // Sign extension lets a lane reach those above it: the bytes 00 80 put 0x80 in lane 1, which
    // becomes 0xffffff80 and, shifted by 16, gives 0xff800000 instead of 0x00800000.
    uint32_t sum = 0;
    for (int lane = 0; lane < 4; ++lane)
        sum += uint32_t(int32_t(int8_t(lanes[lane]))) << (8 * (3 - lane));
    return sum;
}

QByteArray makeTextBlock(const QStringList& texts) {
    QByteArray body;
    for (const QString& text : texts) {
        body.append(text.toUtf8());
        body.append('\0');
    }
    QByteArray block = textBlockMagic();
    // With no texts the length is 13, the head alone, and the checksum is 0.
    appendU32(block, uint32_t(kTextHeadSize + body.size()));
    appendU32(block, BlockChecksum(body.constData(), body.size()));
    return block + body;
}

QByteArray makeOptionBlock(const OptionBlockSpec& spec) {
    // These two lengths are stored in one byte each.
    if (spec.title.size() > 255 || spec.folder.size() > 255) return {};
    QByteArray fields;
    fields.append(char(spec.title.size())).append(spec.title);
    fields.append(char(spec.folder.size())).append(spec.folder);
    appendU16(fields, uint16_t(spec.command.size()));
    fields.append(spec.command);
    appendU16(fields, uint16_t(spec.question.size()));
    appendU16(fields, spec.questionStyle);
    fields.append(spec.question);
    appendU16(fields, uint16_t(spec.about.size()));
    fields.append(spec.about);
    appendU16(fields, uint16_t(spec.info.size()));
    fields.append(spec.info);
    const qsizetype length = kOptionHeadSize + fields.size();
    // This also catches a text too long for its own 16-bit length: a command of 70000 bytes was
    // written above with length 4464, but the fields then exceed 0xffff and the block is dropped.
    if (length > 0xffff) return {};
    QByteArray block = optionBlockMagic();
    appendU16(block, kOptionVersion);
    appendU16(block, uint16_t(length));
    block.append(char(spec.flagsA)).append(char(spec.flagsB)).append(2, '\0');
    return block + fields;
}

} // namespace installer
