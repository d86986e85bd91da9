// install.log: its bytes, its folder lines, and a link planted in its place.
#include "installer/InstallLog.h"
#include "installer/Rollback.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/support/QtPrint.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace installer;
using namespace installer_testing;

namespace {

// Pins the time and the date format so the log's bytes can be compared exactly: the US locale
// gives month first, "1/2/26". It has to run before WriteInstallLog.
void fixClock(InstallerRun& run) {
    run.now = [] { return QDateTime(QDate(2026, 1, 2), QTime(13, 4, 5)); };
    run.locale = QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

TEST(InstallerLog, ThreeFilesIntoAnExistingFolder) {
    ExtractionRun x;
    x.fromTree({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    // The folder exists before the extraction, and the expected log accordingly has F+ lines only,
    // without a D+ line for it.
    QDir().mkpath(x.destination);
    ASSERT_TRUE(x.list());
    ASSERT_EQ(x.extract(), result::Ok);
    fixClock(x.run);
    ASSERT_TRUE(WriteInstallLog(x.run, x.output));
    const QString d = x.destination;
    // The count, 3, precedes the entries, and these run in reverse order of extraction: c.txt
    // first, a.txt last. Line ends are CRLF.
    const QByteArray expected = "Unfurl Archive Install Log\r\n:\r\nExtraction Test\r\n"
                                "1/2/26 13:04:05\r\n3\r\n:\r\nF+" +
                                d.toUtf8() + "/c.txt\r\nF+" + d.toUtf8() + "/b.txt\r\nF+" +
                                d.toUtf8() + "/a.txt\r\n:\r\nEnd.\r\n";
    EXPECT_EQ(x.out("install.log"), expected);
    EXPECT_TRUE(x.leftovers().isEmpty());
}

TEST(InstallerLog, UniqueFolderGetsItsLineAndOutlivesTheRollBack) {
    ExtractionRun x;
    x.fromTree({{"a.txt", "a"}});
    // mkdtemp overwrites the last six X's in place, so it needs a writable array; the seventh X
    // stays in the name.
    QByteArray pattern = QFile::encodeName(x.temp.file("SFXXXXXXX"));
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const QString unique = QFile::decodeName(pattern);
    // Registering the folder as unique is what earns it a D+ line.
    x.run.uniqueFolders = {unique};
    x.destination = unique + "/";
    ASSERT_TRUE(x.list());
    ASSERT_EQ(x.extract(), result::Ok);
    fixClock(x.run);
    ASSERT_TRUE(WriteInstallLog(x.run, x.output));
    const QByteArray log = x.out("install.log");
    // The count of 2 covers one file and one folder, with the file listed ahead of the folder that
    // holds it.
    EXPECT_TRUE(log.contains("\r\n2\r\n:\r\nF+" + unique.toUtf8() + "/a.txt\r\nD+" +
                             unique.toUtf8() + "\r\n:\r\nEnd.\r\n"))
        << log.constData();
    // The log is not the run's: a roll-back leaves it, and so the folder.
    RollBackExtraction(x.run);
    EXPECT_FALSE(QFile::exists(unique + "/a.txt"));
    EXPECT_TRUE(QFile::exists(unique + "/install.log"));
}

TEST(InstallerLog, PlantedLinkIsReplacedNotFollowed) {
    ExtractionRun x;
    x.fromTree({{"a.txt", "a"}});
    QDir().mkpath(x.destination);
    const QString target = x.temp.write("elsewhere/victim", "untouched");
    // The link is in place before the extraction, so the log's path is already taken when the log
    // is written.
    ASSERT_TRUE(QFile::link(target, x.destination + "/install.log"));
    ASSERT_TRUE(x.list());
    ASSERT_EQ(x.extract(), result::Ok);
    ASSERT_TRUE(WriteInstallLog(x.run, x.output));
    // Opening the path for writing would follow the link and overwrite the target. An untouched
    // target and a regular file at the path show that the link itself was replaced.
    EXPECT_EQ(testing_support::readBytes(target), "untouched");
    EXPECT_FALSE(QFileInfo(x.destination + "/install.log").isSymLink());
    EXPECT_TRUE(x.out("install.log").startsWith("Unfurl Archive Install Log\r\n"));
}
