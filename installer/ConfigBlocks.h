#pragma once
// Finding and reading the installer's configuration in its own file: the text block (located
// after the program image, checked and split into the 66 texts) and the option block after it.
// Every failure shows its own error box (no owner) and returns false; the run then ends.

#include <QString>
#include <cstdint>

class QIODevice;

namespace installer {

struct InstallerRun;

// Where the search for the text block starts and how far it looks: after the program image of
// an ELF file, else at file offset 30000; the magic must start in the first 65530 bytes.
constexpr int64_t kSearchStartNotElf = 30000;
constexpr int64_t kSearchWindow = 65530;

// Locates and verifies the text block in `file` (the installer's own file, open for reading;
// `run.ownPath` names it) and loads run.texts. Sets run.optionBlockOffset.
bool LocateConfig(InstallerRun& run, QIODevice& file);
// The same on run.ownPath.
bool LocateConfig(InstallerRun& run);

// Reads the option block at run.optionBlockOffset into run.options and checks that an archive
// signature ("PK" or "MS") follows it.
bool ReadOptionBlock(InstallerRun& run, QIODevice& file);
bool ReadOptionBlock(InstallerRun& run);

// The text-block search's start in `file`: the end of its ELF image, or kSearchStartNotElf.
int64_t configSearchStart(QIODevice& file);

} // namespace installer
