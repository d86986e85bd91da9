// The built installer run as a program over packages made by the builder.
#include "tests/installer/support/Packages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtPrint.h"
#include "tests/support/WaitFor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installer;
using namespace installer_testing;
using testing_support::ChildProcess;
using testing_support::TempFolder;

namespace {

// EndToEnd builds a package from this tree and starts it as a separate process, and the tests then
// look at the exit code, the log and the files on disk. The script writes its first argument and
// its working directory into the file named by its second, so one line such as "waited|/some/out"
// proves both. The three modes differ from each other, so a mode mixed up between entries is
// noticed.
const std::vector<TreeFile> kTree = {
    {"setup.sh", "#!/bin/sh\necho \"$1|$(pwd)\" > \"$2\"\n", 0755},
    {"lib/", {}, 0750},
    {"lib/data.bin", QByteArray(200000, 'd'), 0640},
};

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type and keeps the permission, set-id and sticky bits. A missing path leaves the zeroed struct
// and gives 0, which equals none of the expected modes.
int modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 07777);
}

// Waits (up to 10 s) for a file a detached program writes.
QByteArray awaitFile(const QString& path) {
    QDeadlineTimer deadline(testing_support::kBackstopMs);
    // An empty file counts as not written yet, because the shell creates the file before echo
    // fills it.
    while (!QFileInfo(path).size() && !deadline.hasExpired())
        QThread::msleep(10);
    return testing_support::readBytes(path);
}

struct EndToEnd {
    TempFolder temp;
    QString package, folder, marker;
    explicit EndToEnd(OptionBlockSpec spec) {
        marker = temp.file("marker.txt");
        // The marker's path is known only at run time, so it has to go into the command before the
        // package is built from the spec.
        spec.command.replace("MARKER", marker.toUtf8());
        package = builtPackage(temp, writeTree(temp, "src", kTree), spec);
        folder = temp.file("out");
    }
    int run(QStringList arguments) {
        return ChildProcess::run(package, arguments, temp.file("run.log"));
    }
};

} // namespace

TEST(InstallerMainDialogEndToEnd, SilentRunPutsFilesAndModesInPlace) {
    OptionBlockSpec spec;
    spec.flagsB = flags_b::InstallLog;
    EndToEnd e(spec);
    EXPECT_EQ(e.run({"/s", "/d", e.folder}), 0)
        << testing_support::readBytes(e.temp.file("run.log")).constData();
    EXPECT_EQ(modeOf(e.folder + "/setup.sh"), 0755);
    EXPECT_EQ(modeOf(e.folder + "/lib"), 0750);
    EXPECT_EQ(modeOf(e.folder + "/lib/data.bin"), 0640);
    EXPECT_EQ(testing_support::readBytes(e.folder + "/lib/data.bin"), QByteArray(200000, 'd'));
    const QByteArray log = testing_support::readBytes(e.folder + "/install.log");
    EXPECT_TRUE(log.startsWith("Unfurl Archive Install Log\r\n")) << log.constData();
    EXPECT_TRUE(log.contains("F+" + e.folder.toUtf8() + "/lib/data.bin\r\n"));
}

TEST(InstallerMainDialogEndToEnd, CommandRunsInTheFolderUnlessSwitchedOff) {
    OptionBlockSpec spec;
    spec.command = "{P}setup.sh|\"an argument\" MARKER";
    EndToEnd e(spec);
    // The /x run comes first: a marker left by the other run would make its absence impossible to
    // check.
    EXPECT_EQ(e.run({"/s", "/x", "/d", e.folder}), 0);
    EXPECT_TRUE(QFile::exists(e.folder + "/setup.sh"));
    EXPECT_FALSE(QFile::exists(e.marker));
    EXPECT_EQ(e.run({"/s", "/d", e.folder}), 0);
    EXPECT_EQ(awaitFile(e.marker), "an argument|" + e.folder.toUtf8() + "\n");
}

TEST(InstallerMainDialogEndToEnd, FilesRemovedOnceTheCommandEnds) {
    OptionBlockSpec spec;
    spec.flagsA = flags_a::WaitThenRemoveFiles;
    spec.command = "{P}setup.sh|waited MARKER";
    EndToEnd e(spec);
    EXPECT_EQ(e.run({"/s", "/d", e.folder}), 0);
    // Read at once, without awaitFile: with this flag the installer ends after the command does.
    // The marker lies beside the target folder, not in it, so it outlives the removal.
    EXPECT_EQ(testing_support::readBytes(e.marker), "waited|" + e.folder.toUtf8() + "\n");
    EXPECT_FALSE(QFile::exists(e.folder + "/setup.sh"));
    EXPECT_FALSE(QFile::exists(e.folder + "/lib"));
    EXPECT_FALSE(QFile::exists(e.folder));
}
