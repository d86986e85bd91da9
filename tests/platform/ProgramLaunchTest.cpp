// Shell open and the text viewer start a program with the file as one argument. A stub program
// records what it received: its working folder, its argument count and its arguments.
#include "platform/ShellOpen.h"
#include "platform/TextViewer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TempFolder;

namespace {

// A name a shell would split, expand or run.
const QString kHostileName = QStringLiteral("it's a \"name\"; $(touch pwned) `touch pwned2` *.txt");

// Writes a shell script into the test's folder on construction and later reads back what that
// script recorded. It holds only the two paths; the files themselves stay in the folder.
class StubProgram {
public:
    explicit StubProgram(const TempFolder& folder)
        : path_(folder.file("stub.sh")), record_(folder.file("argv.out")) {
        QFile script(path_);
        script.open(QIODevice::WriteOnly);
        // printf reuses its format for every argument, so the folder, the count and each argument
        // all end in a NUL, the one byte no argument can contain; quotes, blanks and newlines
        // therefore survive. The record is written under a .tmp name and then renamed, so
        // waitForRun, which only checks that it exists, cannot read half of it.
        script.write("#!/bin/sh\n"
                     "printf '%s\\0' \"$PWD\" \"$#\" \"$@\" > '" +
                     record_.toUtf8() + ".tmp'\n" + "mv '" + record_.toUtf8() + ".tmp' '" +
                     record_.toUtf8() + "'\n");
        // Closing flushes the script and gives up the write handle; Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return path_; }

    // Working folder, argument count and arguments of the run; empty when it never ran.
    QStringList waitForRun() const {
        if (!QTest::qWaitFor([&] { return QFile::exists(record_); }, testing_support::kBackstopMs))
            return {};
        // With one argument the bytes "/t/docs", "1" and "/t/docs/x", each followed by a NUL,
        // split into four fields, the last one empty.
        QStringList fields = QString::fromUtf8(testing_support::readBytes(record_)).split(QChar(0));
        fields.removeLast(); // after the last terminator
        return fields;
    }

private:
    QString path_;
    QString record_;
};

} // namespace

TEST(ShellOpen, HandsAHostileFileNameOverAsOneArgument) {
    TempFolder folder;
    const QString docs = folder.path() + "/docs";
    QDir().mkpath(docs);
    // The temporary closes at once and leaves an empty file, which has to exist for the open to
    // get as far as the stub.
    QFile(docs + "/" + kHostileName).open(QIODevice::WriteOnly);
    StubProgram stub(folder);

    DesktopShellOpen opener(stub.path());
    EXPECT_GT(opener.open(docs, kHostileName), 32);
    const QStringList run = stub.waitForRun();
    // An assertion, because the lines below index the list and a run that never happened gives an
    // empty one. A name split in two would give four fields.
    ASSERT_EQ(run.size(), 3);
    EXPECT_EQ(run[0], docs);
    EXPECT_EQ(run[1], "1");
    EXPECT_EQ(run[2], docs + "/" + kHostileName);
    // A touch run by a shell would leave its file in the working folder, which is docs.
    EXPECT_FALSE(QFile::exists(docs + "/pwned"));
    EXPECT_FALSE(QFile::exists(docs + "/pwned2"));
}

TEST(ShellOpen, ReportsMissingFilesAndFoldersInTheShellsCodes) {
    TempFolder folder;
    StubProgram stub(folder);
    DesktopShellOpen opener(stub.path());
    EXPECT_EQ(opener.open(folder.path(), "absent.txt"), 2);
    EXPECT_EQ(opener.open(folder.path() + "/absent", "x.txt"), 3);
    folder.write("here.txt", "x");
    EXPECT_EQ(DesktopShellOpen(folder.file("no-such-opener")).open(folder.path(), "here.txt"), 31);
}

TEST(TextViewer, HandsAHostileFileNameOverAsOneArgument) {
    TempFolder folder;
    const QString file = folder.write("logs/" + kHostileName, "line\r\n");
    StubProgram stub(folder);

    ProgramTextViewer viewer(stub.path());
    EXPECT_TRUE(viewer.view(file));
    const QStringList run = stub.waitForRun();
    ASSERT_EQ(run.size(), 3);
    EXPECT_EQ(run[1], "1");
    EXPECT_EQ(run[2], file);
    EXPECT_FALSE(QFile::exists(folder.file("logs/pwned")));
}

TEST(TextViewer, ShowsNothingForAMissingFileOrViewer) {
    TempFolder folder;
    StubProgram stub(folder);
    EXPECT_FALSE(ProgramTextViewer(stub.path()).view(folder.file("absent.txt")));
    const QString file = folder.write("log.txt", "x");
    EXPECT_FALSE(ProgramTextViewer(folder.file("no-such-viewer")).view(file));
}

TEST(WindowsAsMetDesktopOpener, AnOpenerThatFindsNoProgramIsHeardOfLater) {
    TempFolder folder;
    folder.write("here.pdf", "x");
    const QString opener = folder.write("opener.sh", "#!/bin/sh\nexit 3\n");
    QFile(opener).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    bool told = false;
    // Starting the script succeeds, so the result is above 32; its exit code 3 is known only
    // afterwards and arrives through the callback while qWaitFor runs the event loop.
    EXPECT_GT(DesktopShellOpen(opener).open(folder.path(), "here.pdf", [&] { told = true; }), 32);
    EXPECT_TRUE(QTest::qWaitFor([&] { return told; }, testing_support::kBackstopMs));
}
