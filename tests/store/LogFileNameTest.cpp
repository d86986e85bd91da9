/*
 * GetLogFileName picks the log file for a run from the options in logfile.prf: the plain name, or
 * the name with today's date in front. It can also delete the old plain log on the way. The tests
 * set up a folder, an options file and a fake clock, then check both the returned path and what
 * became of the old log.
 */
#include "store/LogFileName.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace store;
using platform::ScopedService;
using testing_support::FakeClock;
using testing_support::TempFolder;

TEST(LogFileName, SingleOrDailyByTheLogOptions) {
    const std::optional<QByteArray> none;
    const struct {
        const char* name;
        std::optional<QByteArray> options; // logfile.prf, or none
        QDate today;
        QString logName;
        QString expected;
        // Three outcomes: without an options file the plain log is kept, with daily logs it is
        // left alone because a dated name is used, and with any other options file it is deleted.
        // That includes a file whose lines are malformed or differ in case. One exact
        // "PLog,0,True" is enough for daily logs, even if a later line says False.
        bool oldLogKept;
    } cases[] = {
        {"no options", none, QDate(2024, 3, 7), "pop3.log", "pop3.log", true},
        {"daily", "PLog,0,True\r\nPLog,1,False\r\n", QDate(2024, 3, 7), "smtp.log",
         "2024-03-07smtp.log", true},
        {"last session", "PLog,0,False\r\nPLog,1,True\r\n", QDate(2024, 3, 7), "pop3.log",
         "pop3.log", false},
        {"name with case", "plog,0,True\r\n", QDate(2024, 3, 7), "pop3.log", "pop3.log", false},
        {"value with case", "PLog,0,true\r\n", QDate(2024, 3, 7), "pop3.log", "pop3.log", false},
        {"malformed only", "PLog,0\r\n\r\nPLog\r\n", QDate(2024, 3, 7), "pop3.log", "pop3.log",
         false},
        {"later line keeps daily", "PLog,0,True\r\nPLog,0,False\r\n", QDate(2024, 3, 7), "pop3.log",
         "2024-03-07pop3.log", true},
        {"year end", "PLog,0,True\r\n", QDate(2023, 12, 31), "pop3.log", "2023-12-31pop3.log",
         true},
        {"new year", "PLog,0,True\r\n", QDate(2024, 1, 1), "pop3.log", "2024-01-01pop3.log", true},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        if (c.options) dir.write("logfile.prf", *c.options);
        // The old log has the plain name in every case, so its fate shows whether the call deleted
        // it.
        dir.write(c.logName, "old run\r\n");
        FakeClock clock(QDateTime(c.today, QTime(12, 0)));
        ScopedService<platform::Clock> useClock(clock);

        // The folder ends in a slash here and has none in the tests below; both must give the same
        // path.
        EXPECT_EQ(GetLogFileName(dir.path() + "/", c.logName), dir.file(c.expected)) << c.name;
        EXPECT_EQ(QFile::exists(dir.file(c.logName)), c.oldLogKept) << c.name;
    }
}

TEST(LogFileName, DailyNamesFollowTheClock) {
    TempFolder dir;
    dir.write("logfile.prf", "PLog,0,True\r\n");
    FakeClock clock(QDateTime(QDate(2024, 2, 28), QTime(23, 59)));
    ScopedService<platform::Clock> useClock(clock);
    EXPECT_EQ(GetLogFileName(dir.path(), "pop3.log"), dir.file("2024-02-28pop3.log"));
    // One minute on is midnight of 29 February, so the leap day has to appear in the name.
    clock.time = clock.time.addSecs(60);
    EXPECT_EQ(GetLogFileName(dir.path(), "pop3.log"), dir.file("2024-02-29pop3.log"));
}

TEST(LogFileName, FailedDeletionStillGivesThePlainName) {
    TempFolder dir;
    dir.write("logfile.prf", "PLog,1,True\r\n");
    dir.write("smtp.log", "old run\r\n");
    testing_support::FaultyFileSystem fs;
    fs.failOn(testing_support::FsOp::Remove);
    ScopedService<platform::FileSystem> useFs(fs);
    // The caller still gets a usable name, and the old log stays as it was.
    EXPECT_EQ(GetLogFileName(dir.path(), "smtp.log"), dir.file("smtp.log"));
    EXPECT_EQ(dir.read("smtp.log"), "old run\r\n");
}

TEST(LogFileName, NoProfileFolderGivesNoLog) {
    // An empty folder gives an empty name, not a file in the current folder.
    EXPECT_EQ(GetLogFileName("", "pop3.log"), "");
}
