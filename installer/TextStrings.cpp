/*
 * Cuts a text block into the installer's strings and supplies the default set. A text has no
 * identity but its position, so the block, the default list and the callers that index the texts
 * must agree on one order. Parsing collects into a local list and replaces the stored one only at
 * the end, so readers see a complete set or the earlier state.
 */
#include "installer/TextStrings.h"

#include <cstring>

namespace installer {

// Walks the body by offset: for "A\0\0B\0" the texts start at 0, 2 and 3, and the second one is
// empty. An empty string counts as a text like the others.
int TextStrings::ParseStrings(const char* body, int64_t size) {
    QStringList texts;
    int64_t start = 0;
    while (texts.size() < kTextStringCount) {
        // The test comes first because a negative difference cast to size_t would become a huge
        // search length. It also ends the search when the last NUL was the final byte.
        const void* end =
            start < size ? std::memchr(body + start, '\0', size_t(size - start)) : nullptr;
        // Returns before texts_ is touched, so texts from an earlier successful call stay in
        // place.
        if (!end) return -2;
        const int64_t length = static_cast<const char*>(end) - (body + start);
        texts.append(QString::fromUtf8(body + start, qsizetype(length)));
        // The extra one steps over the NUL itself.
        start += length + 1;
    }
    texts_ = texts;
    return 0;
}

// The list is built on the first call and then shared by reference. Entries may be reworded but
// not removed, merged or reordered: "&Skip" stands at both 10 and 26 because each index is used
// separately. Adjacent literals join, so a lost comma would fuse two texts and shift the later
// ones down by one.
const QStringList& defaultTextStrings() {
    static const QStringList texts = {
        "Warning, this is a BETA edition of the CAB SFX.  The stability of this software cannot "
        "be guaranteed.",
        "Please insert disk %i",
        "This disk does not contain %s.\r\nPlease insert disk %i with this file on it or click "
        "Cancel to abort.",
        "Please wait, initialising. . .",
        "Aborting. . .",
        "&Extract",
        "&Cancel",
        "&Help",
        "&About",
        "&OK",
        "&Skip",
        "O&pen with %s",
        "&New...",
        "&Yes",
        "&No",
        "Create New Folder",
        "Current Folder:",
        "&New Folder Name:",
        "Self-Extracting Archive",
        "Tessaly",
        "E&xtract To:",
        "&Files to Extract:",
        "Visit the maker of this installer",
        "Please select a folder to extract to. . .",
        "&Existing Files - Overwrite Mode",
        "C&onfirm",
        "&Skip",
        "O&verwrite",
        "This file exists.  Overwrite?",
        "Don't &ask again",
        "Out of memory.\r\nTry closing some other programs.",
        "This package needs a different version of the installer.",
        "Unable to launch program",
        "Cannot open file",
        "Cannot close the file",
        "Error..",
        "...already exists, overwrite?",
        "Error reading archive.",
        "Invalid filename.",
        "Error in directory ..",
        "Unknown compression type (currently only ZIP 2.0 is supported)",
        "The selected file(s) couldn't get extracted.",
        "Incorrect file size, please try to download this file again.",
        "Fatal Internal Error\r\nAn unknown error has occured",
        "Fatal Error\r\nUnable to load the rich edit common control library (RICHED32.DLL)",
        "Currently extracting: ",
        "Successfully completed the operation.",
        "After extraction, ",
        "run ",
        "install ",
        "Please enter the password for %s",
        "Incorrect Password",
        "Usage",
        "Automatically extract files",
        "Don't run command-line after extraction",
        "Silent operation (automatically overwrites!)",
        "Existing files overwrite options:",
        "Confirm",
        "Overwrite",
        "Skip",
        "Extract to given folder (dir)",
        "About Tessaly Self-Extractor...",
        "Help for Tessaly Self-Extractor...",
        "Tessaly Self-Extractor unpacks the setup package it carries into a folder and starts "
        "its setup program.",
        "\r\n",
        "To extract the files contained in this archive click \"Extract\". Files will be "
        "extracted to the folder specified by the \"Extract To\" field.  The folder will be "
        "created if it does not exist. \r\n\r\nYou can also use Tessaly, WinZip or similar "
        "software to extract this file.",
    };
    return texts;
}

} // namespace installer
