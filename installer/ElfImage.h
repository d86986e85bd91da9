#pragma once
// Where the program image of an ELF file ends, so the data appended after it can be found
// whatever the size of the installer build.

#include <cstdint>

class QIODevice;

namespace installer {

// The largest end of the ELF file's header tables, segments and sections (file offsets), or -1
// when the file is not a little-endian ELF file. The device must be open and random-access.
int64_t ElfImageEnd(QIODevice& file);

} // namespace installer
