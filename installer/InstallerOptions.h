/*
 * A plain record whose defaults mean every switch off and overwriting confirmed; assigning a fresh
 * one, as FreeAll does, clears all texts and switches at once.
 */
#pragma once
// The in-memory record of one installer run: filled from the option block, changed by the
// command line.

#include <QString>
#include <cstdint>

namespace installer {

enum OverwriteMode : uint8_t { OverwriteConfirm = 0, OverwriteAll = 8, OverwriteSkip = 16 };

struct InstallerOptions {
    QString questionText;
    QString aboutText;
    QString infoText;
    QString title;
    QString command;
    QString extractionFolder;
    bool questionPresent = false;
    uint16_t questionStyle = 0;
    bool aboutPresent = false;
    bool aboutAddition = false;
    bool infoPresent = false;
    bool runCommand = false;
    bool RunCheckboxVisible = false;
    bool OverwriteGroupVisible = false;
    bool SelectableFileList = false;
    // The member hides the enum's name inside the struct and is a plain byte, so other values fit
    // too; the main dialog shows those as confirm.
    uint8_t OverwriteMode = OverwriteConfirm;
    bool AutoExtract = false;
    bool successBox = false;
    bool InfoTextView = false;
    bool HideOpenWith = false;
    bool ShowZipComment = false;
    bool WaitThenRemoveFiles = false;
    bool progressWindow = false;
    bool BackgroundWindow = false;
    bool InstallLog = false;
};

} // namespace installer
