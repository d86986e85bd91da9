#pragma once
// The data a package builder appends after the installer's program image: 32 reserved bytes,
// the text block (the 66 user-interface texts), the option block and the zip archive.
// The installer only reads it; the builder and the tests write it with the functions below.

#include <QByteArray>
#include <QStringList>
#include <cstdint>

namespace installer {

constexpr int kTextMagicSize = 5;
constexpr int kTextHeadSize = 13;
constexpr int kOptionMagicSize = 4;
constexpr int kOptionHeadSize = 12;
constexpr int kReservedSize = 32;
constexpr int kOptionVersion = 3;

// The two magics are kept with their first byte one less than the real value, so the program
// image never holds a magic that a search of the installer's own file could stop at.
QByteArray textBlockMagic();
QByteArray optionBlockMagic();

// Four XOR lanes over the bytes (byte i into lane i mod 4), each lane sign-extended and
// weighted 2^24, 2^16, 2^8, 1, summed with 32-bit wrap-around. An empty body gives 0.
uint32_t BlockChecksum(const char* bytes, int64_t count);

// FlagsA and FlagsB of the option block.
namespace flags_a {
constexpr uint8_t RunCheckboxVisible = 0x01, SelectableFileList = 0x02,
                  OverwriteGroupVisible = 0x04, DefaultOverwrite = 0x08, DefaultSkip = 0x10,
                  WaitThenRemoveFiles = 0x20, AutoExtract = 0x40, NoSuccessMessage = 0x80;
}
namespace flags_b {
constexpr uint8_t InfoTextView = 0x01, HideOpenWith = 0x02, ShowZipComment = 0x04,
                  NoAboutAddition = 0x08, NoProgressWindow = 0x10, BackgroundWindow = 0x20,
                  InstallLog = 0x40;
}

// What a package maker chooses; the texts are UTF-8.
struct OptionBlockSpec {
    uint8_t flagsA = 0;
    uint8_t flagsB = 0;
    QByteArray title;   // at most 255 bytes
    QByteArray folder;  // at most 255 bytes
    QByteArray command; // "file|parameters"
    QByteArray question;
    uint16_t questionStyle = 0;
    QByteArray about;
    QByteArray info;
};

// The text block for `texts` (each stored NUL-terminated, UTF-8) with its checksum.
QByteArray makeTextBlock(const QStringList& texts);
// The option block for `spec`, version 3; empty when a text does not fit its length field.
QByteArray makeOptionBlock(const OptionBlockSpec& spec);

} // namespace installer
