// A member larger than 4 GiB, packed by the builder program and installed by the installer
// program: it must arrive whole, and the builder must not hold it in memory.
#include "tests/installer/support/Packages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtPrint.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace installer_testing;
using testing_support::ChildProcess;
using testing_support::TempFolder;

extern char** environ;

namespace {

constexpr int64_t kSize = (int64_t(4) << 30) + 1;
constexpr int64_t kPeakMemoryBound = 256 << 20;

// Runs a program to its end; its exit status and its peak resident memory in bytes.
int runMeasured(const QString& program, const QStringList& arguments, int64_t& peak) {
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : arguments)
        words.append(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return -1;
    peak = int64_t(usage.ru_maxrss) * 1024;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QByteArray sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// A sparse file with marks at its start, on both sides of 4 GiB and at its last byte, so a
// copy cut to its size modulo 4 GiB, or shifted, differs.
bool writeSparse(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(kSize)) return false;
    for (const int64_t at : {int64_t(0), (int64_t(4) << 30) - 3, int64_t(4) << 30, kSize - 1})
        if (!file.seek(at) || file.write("M", 1) != 1) return false;
    return true;
}

} // namespace

TEST(InstallerHardeningBigFile, MemberOver4GiBIsPackedAndInstalledWhole) {
    TempFolder temp;
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(QFile::encodeName(temp.path()).constData(), &disk), 0);
    const int64_t free = int64_t(disk.f_bavail) * int64_t(disk.f_frsize);
    if (free < kSize + (int64_t(1) << 30))
        GTEST_SKIP() << "needs 5 GiB free in " << temp.path().toStdString() << ", has "
                     << free / (1 << 20) << " MiB";
    const QString source = writeTree(temp, "src", {{"small.txt", "s"}});
    ASSERT_TRUE(writeSparse(source + "/big.bin"));

    const QString package = temp.file("pkg.bin");
    int64_t peak = 0;
    ASSERT_EQ(runMeasured(INSTALLER_PACK_BINARY,
                          {"--image", INSTALLER_BINARY, "--folder", source, "--out", package},
                          peak),
              0);
    EXPECT_LT(peak, kPeakMemoryBound);

    const QString folder = temp.file("out");
    const QString log = temp.file("run.log");
    ASSERT_EQ(ChildProcess::run(package, {"/ss", "/d", folder}, log), 0)
        << testing_support::readBytes(log).constData();
    EXPECT_EQ(QFileInfo(folder + "/big.bin").size(), kSize);
    EXPECT_EQ(sha256(folder + "/big.bin"), sha256(source + "/big.bin"));
    EXPECT_EQ(testing_support::readBytes(folder + "/small.txt"), "s");
}
