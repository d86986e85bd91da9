#pragma once
// What one run of the installer knows: its services, texts, options and its own file.

#include "installer/InstallerOptions.h"
#include "installer/TextStrings.h"

#include <QString>
#include <cstdint>

namespace installer {

class MessageBoxes;

struct InstallerRun {
    MessageBoxes* boxes = nullptr;
    TextStrings texts;
    InstallerOptions options;
    // The installer's own file: the package it reads its blocks and archive from.
    QString ownPath;
    // File offset of the option block, set by LocateConfig.
    int64_t optionBlockOffset = 0;
};

} // namespace installer
