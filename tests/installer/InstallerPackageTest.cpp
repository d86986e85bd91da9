// Packages made by the builder from the built installer: a valid zip for standard tools, and
// blocks the installer reads back.
#include "installer/ConfigBlocks.h"
#include "installer/InstallerRun.h"
#include "tests/installer/support/Packages.h"
#include "tests/installer/support/ScriptedBoxes.h"
#include "tests/support/ChildProcess.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installer;
using namespace installer_testing;
using testing_support::ChildProcess;
using testing_support::TempFolder;

namespace {

// Gives each entry a different mode so that a mixed-up or defaulted one shows, and adds a folder,
// a long repetitive file, an empty file and a non-ASCII name. A trailing slash marks a folder.
std::vector<TreeFile> sampleTree() {
    return {{"setup.sh", "#!/bin/sh\necho hi\n", 0755},
            {"data/", {}, 0750},
            {"data/readme.txt", QByteArray(100000, 'r'), 0640},
            {"data/empty.txt", {}, 0600},
            {QString::fromUtf8("data/caf\xc3\xa9.txt"), "accent", 0644}};
}

// Reads the entry itself, not the target of a link, and keeps the permission bits without the file
// type. For a missing path the zeroed struct gives 0, which matches none of the expected modes.
int modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 07777);
}

} // namespace

TEST(InstallerBlocksPackage, BuiltPackageIsAValidZipWithModesKept) {
    TempFolder temp;
    OptionBlockSpec spec;
    spec.title = "Sample";
    const QString package =
        builtPackage(temp, writeTree(temp, "src", sampleTree()), spec, "pkg.bin", "note");

    const QString log = temp.file("test.log");
    // unzip -t decompresses every member and compares its CRC without writing files.
    EXPECT_EQ(ChildProcess::run("unzip", {"-t", package}, log), 0);
    const QByteArray output = testing_support::readBytes(log);
    EXPECT_FALSE(output.contains("warning")) << output.constData();
    // unzip prints this when the zip's offsets do not count the bytes in front of it. The archive
    // follows the installer image, so its offsets must be measured from the start of the package.
    EXPECT_FALSE(output.contains("extra bytes")) << output.constData();
    EXPECT_TRUE(output.contains("No errors detected")) << output.constData();

    const QString out = temp.file("out");
    // An assertion, because the checks below read what this call extracts.
    ASSERT_EQ(ChildProcess::run("unzip", {"-q", package, "-d", out}, temp.file("x.log")), 0);
    EXPECT_EQ(modeOf(out + "/setup.sh"), 0755);
    EXPECT_EQ(modeOf(out + "/data"), 0750);
    EXPECT_EQ(modeOf(out + "/data/readme.txt"), 0640);
    EXPECT_EQ(testing_support::readBytes(out + "/data/readme.txt"), QByteArray(100000, 'r'));
    EXPECT_TRUE(QFileInfo::exists(out + QString::fromUtf8("/data/caf\xc3\xa9.txt")));
}

TEST(InstallerBlocksPackage, InstallerReadsItsTextsAndOptionsBack) {
    TempFolder temp;
    OptionBlockSpec spec;
    spec.flagsA = flags_a::RunCheckboxVisible | flags_a::DefaultSkip;
    spec.flagsB = flags_b::InstallLog;
    spec.title = "Sample Setup";
    spec.folder = "%TEMP%/Sample";
    spec.command = "{P}setup.sh|--quiet";
    spec.question = "Install the sample?";
    spec.questionStyle = mb::YesNo | mb::IconQuestion;
    const QString package = builtPackage(temp, writeTree(temp, "src", sampleTree()), spec);

    ScriptedBoxes boxes;
    InstallerRun run;
    run.boxes = &boxes;
    // Makes the run read the built package as if it were its own executable; it must be set before
    // LocateConfig.
    run.ownPath = package;
    // LocateConfig has to come before ReadOptionBlock, which reads from the place it found.
    ASSERT_TRUE(LocateConfig(run));
    ASSERT_TRUE(ReadOptionBlock(run));
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The search started after the ELF image, wherever the build put its end.
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const int64_t imageEnd = configSearchStart(file);
    // The builder appends to the installer binary, so the image's end found in the package equals
    // the size of the binary alone.
    EXPECT_EQ(imageEnd, QFileInfo(INSTALLER_BINARY).size());
    // Fixes the layout after the image: the reserved area, then the text block, then the option
    // block. A change in the size of either of the first two moves the option block.
    EXPECT_EQ(run.optionBlockOffset,
              imageEnd + kReservedSize + makeTextBlock(defaultTextStrings()).size());
    // The spec sets no texts of its own, so the default strings must come back unchanged.
    for (int i = 0; i < kTextStringCount; ++i)
        EXPECT_EQ(run.texts[i], defaultTextStrings()[i]) << i;
    EXPECT_EQ(run.options.title, "Sample Setup");
    EXPECT_EQ(run.options.extractionFolder, "%TEMP%/Sample");
    EXPECT_EQ(run.options.command, "{P}setup.sh|--quiet");
    EXPECT_EQ(run.options.questionText, "Install the sample?");
    EXPECT_EQ(run.options.questionStyle, mb::YesNo | mb::IconQuestion);
    EXPECT_TRUE(run.options.RunCheckboxVisible);
    // DefaultSkip is a flag in the block but comes back as a value of OverwriteMode, not as a
    // boolean of its own.
    EXPECT_EQ(run.options.OverwriteMode, OverwriteSkip);
    EXPECT_TRUE(run.options.InstallLog);
}

TEST(InstallerBlocksPackage, PackToolWritesAPackageTheInstallerReads) {
    TempFolder temp;
    const QString package = temp.file("tool.bin");
    // Runs the pack tool as a separate process, so its argument parsing is tested too, including a
    // flag word given in hexadecimal. The tool's output goes to pack.log, which is printed if it
    // fails.
    ASSERT_EQ(ChildProcess::run(INSTALLER_PACK_BINARY,
                                {"--image", INSTALLER_BINARY, "--folder",
                                 writeTree(temp, "src", sampleTree()), "--out", package, "--title",
                                 "Tool Made", "--flags-a", "0x4A"},
                                temp.file("pack.log")),
              0)
        << testing_support::readBytes(temp.file("pack.log")).constData();
    EXPECT_EQ(ChildProcess::run("unzip", {"-tq", package}, temp.file("t.log")), 0);
    ScriptedBoxes boxes;
    InstallerRun run;
    run.boxes = &boxes;
    run.ownPath = package;
    // The && keeps the order and stops at the first failure: the option block is read only once
    // the configuration has been located.
    ASSERT_TRUE(LocateConfig(run) && ReadOptionBlock(run));
    EXPECT_EQ(run.options.title, "Tool Made");
    EXPECT_TRUE(run.options.AutoExtract);
    EXPECT_TRUE(run.options.SelectableFileList);
    // The package is itself the installer program, so the tool must leave it executable.
    EXPECT_TRUE(QFileInfo(package).isExecutable());
}
