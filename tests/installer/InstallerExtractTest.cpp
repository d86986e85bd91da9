// The extraction driver on builder-made and hand-made packages: overwrite modes, cancel,
// unsafe names and links, damaged data, failed writes.
#include "installer/ExtractionDialogs.h"
#include "installer/OutputFiles.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installer;
using namespace installer_testing;

namespace {

// Reads the mode with lstat, so a link reports its own bits and not those of its target. The
// zeroed struct makes a path that is not there give 0, which no expectation here accepts. Masking
// with 07777 instead of 0777 keeps setuid, setgid and sticky in the result, so a mode of 04755
// cannot pass for 0755.
int modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 07777);
}

// The fixed seed gives the same bytes for the same size, so a test can build its expected contents
// with a second call. The fill works in 4-byte words: sizes should be multiples of 4, or the last
// one to three bytes stay zero. Random bytes hardly shrink when packed, which keeps a big member
// big inside the package too.
QByteArray noise(int size, quint32 seed = 7) {
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Sets the name and data alone; whatever else a test needs, such as the link mode, it sets on the
// returned member.
ZipMember stored(const QByteArray& name, const QByteArray& data = "data") {
    ZipMember m;
    m.name = name;
    m.data = data;
    return m;
}

// Three small files; "old.txt" and "keep.txt" exist in the destination beforehand.
struct Existing : ExtractionRun {
    // Each file that exists beforehand has contents unlike its member's, so reading it back tells
    // whether it was replaced. "fresh.txt" has no older copy and must appear whatever the
    // overwrite mode.
    Existing() {
        fromTree({{"keep.txt", "new keep"}, {"old.txt", "new old"}, {"fresh.txt", "fresh"}});
        QDir().mkpath(destination);
        temp.write("dest/keep.txt", "old keep");
        temp.write("dest/old.txt", "old old");
    }
};

} // namespace

TEST(InstallerExtract, FilesFoldersModesAndTimes) {
    ExtractionRun x;
    // The tree mixes a file at the top, a folder entry with its own mode, a file of many blocks
    // and an empty one. The setuid bit of setup.sh is given on purpose, to see it dropped.
    x.fromTree({{"setup.sh", "#!/bin/sh\n", 04755},
                {"docs/", {}, 0750},
                {"docs/big.bin", noise(600000), 0640},
                {"docs/empty.txt", {}, 0600}});
    ASSERT_TRUE(x.list());
    EXPECT_EQ(x.extract(), result::Ok);
    EXPECT_EQ(x.out("setup.sh"), "#!/bin/sh\n");
    EXPECT_EQ(modeOf(x.destination + "/setup.sh"), 0755); // never setuid
    EXPECT_EQ(modeOf(x.destination + "/docs"), 0750);
    EXPECT_EQ(modeOf(x.destination + "/docs/big.bin"), 0640);
    EXPECT_EQ(x.out("docs/big.bin"), noise(600000));
    EXPECT_TRUE(QFileInfo(x.destination + "/docs/empty.txt").exists());
    const QDateTime source = QFileInfo(x.temp.file("src/docs/big.bin")).lastModified();
    // The classic zip time field counts in steps of two seconds, so a restored time may differ
    // from its source by that much.
    EXPECT_LE(qAbs(QFileInfo(x.destination + "/docs/big.bin").lastModified().secsTo(source)), 2);
    // The destination did not exist, so it counts as created, and it comes before its subfolder:
    // parents are recorded first. The docs entry is listed here and not among the three created
    // files.
    EXPECT_EQ(x.createdFolders(), (std::vector<QString>{x.destination, x.destination + "/docs"}));
    EXPECT_EQ(x.createdFiles().size(), 3u);
    EXPECT_EQ(x.selectable.rowCount(), 0); // every member written
    EXPECT_TRUE(x.leftovers().isEmpty());
    EXPECT_EQ(x.dialogs.positions.back(), kProgressRange);
    // The positions may repeat but must not fall, so the bar does not jump back when one member
    // ends and the next begins.
    EXPECT_TRUE(std::is_sorted(x.dialogs.positions.begin(), x.dialogs.positions.end()));
    EXPECT_EQ(x.dialogs.opened, 1);
    EXPECT_EQ(x.dialogs.closed, 1);
}

TEST(InstallerExtract, OverwriteModesAndAnswers) {
    // One row gives the mode, the answers in the order they are used, the two contents expected
    // and the number of questions. With No then Yes, keep.txt stays "old keep" and old.txt becomes
    // "new old". An "always" answer settles both files with one question. Cancel leaves out the
    // file asked about and no more: old.txt is still asked for, and the run ends with Ok.
    struct Case {
        uint8_t mode;
        std::deque<int> answers;
        QByteArray keep, old;
        int questions;
    } cases[] = {
        {OverwriteAll, {}, "new keep", "new old", 0},
        {OverwriteSkip, {}, "old keep", "old old", 0},
        {OverwriteConfirm, {answer::Yes, answer::No}, "new keep", "old old", 2},
        {OverwriteConfirm, {answer::No, answer::Yes}, "old keep", "new old", 2},
        {OverwriteConfirm, {answer::YesAlways}, "new keep", "new old", 1},
        {OverwriteConfirm, {answer::NoAlways}, "old keep", "old old", 1},
        {OverwriteConfirm, {answer::Cancel, answer::Yes}, "old keep", "new old", 2},
    };
    for (const Case& c : cases) {
        // A new destination for each row, since a row that overwrites would leave the new contents
        // for the next one.
        Existing x;
        ASSERT_TRUE(x.list());
        x.dialogs.questionAnswers = c.answers;
        EXPECT_EQ(x.extract(c.mode), result::Ok);
        EXPECT_EQ(x.out("keep.txt"), c.keep) << int(c.mode) << " " << c.questions;
        EXPECT_EQ(x.out("old.txt"), c.old) << int(c.mode) << " " << c.questions;
        EXPECT_EQ(x.out("fresh.txt"), "fresh");
        EXPECT_EQ(x.dialogs.questions.size(), c.questions);
        // Rows without questions have an empty list, where index 0 must not be read.
        if (c.questions) {
            EXPECT_EQ(x.dialogs.questions[0], x.destination + "/keep.txt");
        }
    }
}

TEST(InstallerExtract, OnlySelectedMembersAndNothingSelectedIsSuccess) {
    Existing none;
    none.run.options.SelectableFileList = true;
    ASSERT_TRUE(none.list());
    for (int row = 0; row < none.selectable.rowCount(); ++row)
        none.selectable.setSelected(row, false);
    EXPECT_EQ(none.extract(), result::Ok);
    EXPECT_TRUE(none.out("fresh.txt").isEmpty());
    // With no row selected the run succeeds without opening the progress dialog at all.
    EXPECT_EQ(none.dialogs.opened, 0);

    Existing one;
    one.run.options.SelectableFileList = true;
    ASSERT_TRUE(one.list());
    for (int row = 0; row < one.selectable.rowCount(); ++row)
        one.selectable.setSelected(row, one.selectable.name(row) == "fresh.txt");
    EXPECT_EQ(one.extract(), result::Ok);
    EXPECT_EQ(one.out("fresh.txt"), "fresh");
    EXPECT_EQ(one.out("keep.txt"), "old keep");
    // The unselected rows stay in the list because they were not written; the row of the written
    // member is gone.
    EXPECT_EQ(one.selectable.names(), (QStringList{"keep.txt", "old.txt"}));
    // Only part of the bytes were written: the bar stays below its end.
    EXPECT_LT(one.dialogs.positions.back(), kProgressRange);
}

TEST(InstallerExtract, CancelMidMemberLeavesNoPartialFile) {
    ExtractionRun x;
    x.fromTree({{"a-first.txt", "first"}, {"b-big.bin", noise(2000000)}, {"c-last.txt", "last"}});
    QDir().mkpath(x.destination);
    x.temp.write("dest/b-big.bin", "the old big file");
    ASSERT_TRUE(x.list());
    x.dialogs.cancelAtCall = 3; // the first call is a-first.txt, then blocks of b-big.bin
    EXPECT_EQ(x.extract(OverwriteAll), result::Cancelled);
    EXPECT_TRUE(x.run.extraction.cancelled);
    // Even with OverwriteAll the old file survives a cancel in the middle of its member, so the
    // new bytes must not go into it before the member is complete.
    EXPECT_EQ(x.out("b-big.bin"), "the old big file");
    EXPECT_EQ(x.out("a-first.txt"), "first");
    EXPECT_FALSE(QFile::exists(x.destination + "/c-last.txt"));
    EXPECT_TRUE(x.leftovers().isEmpty());
    EXPECT_EQ(x.createdFiles(), std::vector<QString>{x.destination + "/a-first.txt"});
    // Both the interrupted member and the one not reached stay in the list; a-first.txt was
    // finished before the cancel and is kept on disk.
    EXPECT_EQ(x.selectable.names(), (QStringList{"b-big.bin", "c-last.txt"}));
    EXPECT_EQ(x.dialogs.closed, 1);
}

TEST(InstallerExtract, UnsafeNamesAndLinkMembersChangeNothingOutside) {
    ExtractionRun x;
    ZipMaker zip;
    ZipMember link = stored("link-to-passwd", "/etc/passwd");
    // The upper 16 bits of the external attributes hold the Unix mode, and 0120000 in it is the
    // type of a symbolic link. The member's data would then be the target of the link.
    link.externalAttributes = 0120777u << 16;
    // "a/../../x" goes down one folder and up two, so it would land beside the destination just as
    // "../x" does. The backslash names repeat the climb and the drive path for code that treats
    // the backslash as a separator.
    zip.members = {stored("../x"),
                   stored("a/../../x"),
                   stored("/tmp/x-abs"),
                   stored("C:\\x"),
                   stored("..\\x"),
                   stored("sub\\..\\..\\x"),
                   link,
                   stored("good.txt", "good")};
    x.fromZip(zip);
    ASSERT_TRUE(x.list());
    EXPECT_EQ(x.extract(), result::Warning);
    EXPECT_EQ(x.out("good.txt"), "good");
    EXPECT_FALSE(QFile::exists(x.temp.file("x")));
    EXPECT_FALSE(QFile::exists("/tmp/x-abs"));
    EXPECT_FALSE(QFileInfo(x.destination + "/link-to-passwd").exists());
    // Hidden entries are listed as well, so a stray temporary file or a folder such as "a" or
    // "sub" made for a refused name would show.
    EXPECT_EQ(QDir(x.destination).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"good.txt"});
    // Eight members less good.txt: the seven refused ones stay in the list.
    EXPECT_EQ(x.selectable.rowCount(), 7);
}

TEST(InstallerExtract, PlantedLinksAreNeverFollowed) {
    ExtractionRun x;
    x.fromTree({{"member.txt", "new"}, {"sub/", {}, 0755}, {"sub/inner.txt", "inner"}});
    const QString outside = x.temp.write("outside/target.txt", "outside");
    QDir().mkpath(x.destination);
    // The first link stands where a file is to be written, the second where a folder is to be.
    // Following either would change something in "outside", beyond the destination.
    ASSERT_TRUE(QFile::link(outside, x.destination + "/member.txt"));
    ASSERT_TRUE(QFile::link(x.temp.file("outside"), x.destination + "/sub"));
    ASSERT_TRUE(x.list());
    // The warning comes from the linked folder, under which inner.txt is not written; member.txt
    // itself succeeds.
    EXPECT_EQ(x.extract(OverwriteAll), result::Warning);
    EXPECT_EQ(testing_support::readBytes(outside), "outside");
    EXPECT_FALSE(QFile::exists(x.temp.file("outside/inner.txt")));
    // The member replaced the link itself.
    EXPECT_FALSE(QFileInfo(x.destination + "/member.txt").isSymLink());
    EXPECT_EQ(x.out("member.txt"), "new");
}

TEST(InstallerExtract, FlippedBytesAreNeverWritten) {
    for (const bool deflated : {false, true}) {
        ExtractionRun x;
        if (deflated) {
            x.fromTree({{"text.txt", QByteArray(5000, 'z') + "end"}});
        } else {
            ZipMaker zip;
            zip.members = {stored("text.txt", "stored contents")};
            x.fromZip(zip);
        }
        QFile file(x.package);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // A local header has 30 fixed bytes, then the name, here the 8 bytes of "text.txt", so the
        // data starts 38 bytes after the signature. The search runs from the end, as bytes in
        // front of the archive might hold the same signature.
        const qsizetype data = bytes.lastIndexOf("PK\x03\x04") + 30 + 8;
        file.seek(data + 2);
        // Flips one bit in the third data byte: in the stored case the "o" of "stored" (0x6f)
        // becomes "O" (0x4f). The length stays the same, so it is left to the checksum to tell.
        file.write(QByteArray(1, char(bytes[data + 2] ^ 0x20)));
        file.close();
        // Listing still succeeds, because the directory is untouched and the damage lies in the
        // member's data alone.
        ASSERT_TRUE(x.list());
        const int code = x.extract();
        EXPECT_EQ(code, result::BadArchive) << deflated;
        EXPECT_FALSE(QFile::exists(x.destination + "/text.txt")) << deflated;
        EXPECT_TRUE(x.leftovers().isEmpty());
        EXPECT_EQ(x.selectable.names(), QStringList{"text.txt"});
    }
}

TEST(InstallerExtract, TruncatedPackageEndsUnexpectedly) {
    ExtractionRun x;
    x.fromTree({{"a.bin", noise(300000)}});
    ASSERT_TRUE(x.list());
    QFile file(x.package);
    // Cut after the listing, while the directory is already in memory. The noise packs to about
    // its full 300000 bytes, so losing 200000 from the end ends the file in the middle of the
    // data.
    ASSERT_TRUE(file.resize(file.size() - 200000));
    EXPECT_EQ(x.extract(), result::UnexpectedEnd);
    EXPECT_FALSE(QFile::exists(x.destination + "/a.bin"));
    EXPECT_TRUE(x.leftovers().isEmpty());
}

TEST(InstallerExtract, FailedWritesLeaveNoFileAndKeepTheOld) {
    // The status decides the result, not the moment it strikes: Failed gives a warning both in a
    // write and in the commit, while DiskFull has a code of its own.
    struct Case {
        int failWrite;
        bool failCommit;
        OutputFiles::Status failure;
        int expected;
    } cases[] = {
        {1, false, OutputFiles::Status::Failed, result::Warning},
        {2, false, OutputFiles::Status::DiskFull, result::DiskFull},
        {0, true, OutputFiles::Status::Failed, result::Warning},
    };
    for (const Case& c : cases) {
        ExtractionRun x;
        x.fromTree({{"big.bin", noise(700000)}, {"small.txt", "small"}});
        QDir().mkpath(x.destination);
        x.temp.write("dest/big.bin", "old");
        ASSERT_TRUE(x.list());
        x.output.failWrite = c.failWrite;
        x.output.failCommit = c.failCommit;
        x.output.failure = c.failure;
        EXPECT_EQ(x.extract(OverwriteAll), c.expected) << c.failWrite;
        // The old contents must survive a failed commit as well as a failed write, although
        // OverwriteAll allows the replacement.
        EXPECT_EQ(x.out("big.bin"), "old");
        EXPECT_TRUE(x.leftovers().isEmpty());
    }
}

TEST(InstallerExtract, MissingFolderGivesItsBox) {
    ExtractionRun x;
    x.fromTree({{"a.txt", "a"}});
    ASSERT_TRUE(x.list());
    x.temp.write("plainfile", "x");
    // A folder below a regular file cannot be made by anyone, root included, so this fails the
    // same way whoever runs the test.
    x.destination = x.temp.file("plainfile/below");
    EXPECT_EQ(x.extract(), result::FolderRefused);
    ASSERT_EQ(x.boxes.shown.size(), 1);
    EXPECT_EQ(x.boxes.shown[0].text,
              "Error in directory ..\r\n" + x.destination + ": it cannot be made: Not a directory");
    EXPECT_EQ(x.boxes.shown[0].caption, "Extraction Test");
    // The folder is refused before the progress dialog opens, so there is none to close.
    EXPECT_EQ(x.dialogs.opened, 0);
}

TEST(InstallerExtract, ProgressPositionIsBoundedAndSafeForEmptyArchives) {
    EXPECT_EQ(progressPosition(0, 0), 0);
    // A total of zero gives position 0 instead of a division by zero, even when bytes are reported
    // as done.
    EXPECT_EQ(progressPosition(10, 0), 0);
    EXPECT_EQ(progressPosition(1, 2), 25000);
    // 6 << 30 is 6442450944, more than 32 bits hold, so the counts and their product with the
    // range need 64-bit arithmetic. The next line checks the same for a half.
    EXPECT_EQ(progressPosition(6ull << 30, 6ull << 30), kProgressRange);
    EXPECT_EQ(progressPosition(5ull << 30, 10ull << 30), 25000);
    // More done than the total, 3 of 2, would come to one and a half times the range; it is held
    // at the end of the bar.
    EXPECT_EQ(progressPosition(3, 2), kProgressRange);
}
