// Undoing an extraction: only what the run wrote goes, replaced files come back, and no link
// leads the removal elsewhere.
#include "installer/Rollback.h"
#include "installer/builder/PackageBuilder.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/support/QtPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;

namespace {

// The fixed seed gives the same bytes on each run, and random bytes hardly compress, so a big
// member stays big in the package. Filling goes by whole 32-bit words: 2000000 bytes are exactly
// 500000 words, while a size not divisible by four would end in zero bytes.
QByteArray noise(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QStringList everything(const QString& folder) {
    return entriesBelow(folder);
}

} // namespace

TEST(InstallerRollback, CancelUndoesTheRunFileByFile) {
    ExtractionRun x;
    x.fromTree({{"a.txt", "new a"},
                {"d/", {}, 0755},
                {"d/e/", {}, 0755},
                {"d/e/f.txt", "f"},
                {"old.txt", "new old"},
                {"used/", {}, 0755},
                {"used/g.txt", "g"},
                {"zz-big.bin", noise(2000000)}});
    QDir().mkpath(x.destination);
    x.temp.write("dest/old.txt", "old bytes");
    x.temp.write("dest/before.txt", "was here");
    ASSERT_TRUE(x.list());
    // Cancel in the middle of the last, big member; meanwhile someone else's file has landed
    // in a folder the run made.
    x.dialogs.cancelAtCall = 7;
    ASSERT_EQ(x.extract(OverwriteAll), result::Cancelled);
    // These two checks show that members had been written and a file replaced before the cancel.
    // Otherwise the rollback would have nothing to undo and the later checks would prove little.
    ASSERT_EQ(x.out("d/e/f.txt"), "f");
    ASSERT_EQ(x.out("old.txt"), "new old");
    x.temp.write("dest/used/foreign.txt", "foreign");
    RollBackExtraction(x.run);
    // "used" stays only because the foreign file is in it; its own "g.txt" is gone. "d" and "d/e"
    // held nothing else and are removed, as is the unfinished big member.
    EXPECT_EQ(everything(x.destination),
              (QStringList{"before.txt", "old.txt", "used", "used/foreign.txt"}));
    EXPECT_EQ(x.out("old.txt"), "old bytes");
    EXPECT_EQ(x.out("before.txt"), "was here");
    EXPECT_TRUE(QFileInfo(x.destination).isDir()); // there before the run
}

TEST(InstallerRollback, FoldersTheRunMadeAboveTheFilesGoToo) {
    ExtractionRun x;
    x.fromTree({{"a.txt", "a"}});
    // None of the three levels exists yet, so the run makes them all. Checking the topmost one
    // afterwards covers the two below it.
    x.destination = x.temp.file("made/by/run");
    ASSERT_TRUE(x.list());
    ASSERT_EQ(x.extract(), result::Ok);
    RollBackExtraction(x.run);
    EXPECT_FALSE(QFileInfo::exists(x.temp.file("made")));
}

// "readme" is the beginning of "readme.txt", and "A.txt" differs from "a.txt" only in case. A
// rollback matching by prefix or ignoring case would delete the user's files. The test needs a
// file system that tells case apart.
TEST(InstallerRollback, WholeNamesInTheirOwnCase) {
    ExtractionRun x;
    x.fromTree({{"readme", "written"}, {"readme.txt", "not written"}, {"A.txt", "A"}});
    x.run.options.SelectableFileList = true;
    QDir().mkpath(x.destination);
    x.temp.write("dest/readme.txt", "the user's");
    x.temp.write("dest/a.txt", "lower case, the user's");
    ASSERT_TRUE(x.list());
    // "readme.txt" is in the package but left unselected, so the file of that name on disk is the
    // user's and was never replaced.
    for (int row = 0; row < x.selectable.rowCount(); ++row)
        x.selectable.setSelected(row, x.selectable.name(row) != "readme.txt");
    ASSERT_EQ(x.extract(), result::Ok);
    RollBackExtraction(x.run);
    EXPECT_EQ(everything(x.destination), (QStringList{"a.txt", "readme.txt"}));
    EXPECT_EQ(x.out("readme.txt"), "the user's");
    EXPECT_EQ(x.out("a.txt"), "lower case, the user's");
}

TEST(InstallerRollback, FolderSwappedForALinkLeavesItsTargetAlone) {
    ExtractionRun x;
    x.fromTree({{"sub/", {}, 0755}, {"sub/b.txt", "b"}});
    ASSERT_TRUE(x.list());
    ASSERT_EQ(x.extract(), result::Ok);
    const QString outside = x.temp.write("outside/b.txt", "outside b");
    // The real folder has to move away first to free its name for the link. After that, the
    // recorded path of "sub/b.txt" leads to the file in "outside", which a removal following the
    // link would delete.
    ASSERT_TRUE(QDir().rename(x.destination + "/sub", x.temp.file("moved-sub")));
    ASSERT_TRUE(QFile::link(x.temp.file("outside"), x.destination + "/sub"));
    RollBackExtraction(x.run);
    EXPECT_EQ(testing_support::readBytes(outside), "outside b");
    // The link was not made by the run, so it stays as well as its target.
    EXPECT_TRUE(QFileInfo(x.destination + "/sub").isSymLink());
}

TEST(InstallerRollback, FinishedRunDropsTheKeptCopies) {
    ExtractionRun x;
    x.fromTree({{"old.txt", "new"}});
    QDir().mkpath(x.destination);
    x.temp.write("dest/old.txt", "old");
    ASSERT_TRUE(x.list());
    ASSERT_EQ(x.extract(), result::Ok);
    // The listing would also show a saved copy of the old file left beside the new one, so an
    // exact match proves there is none in the destination.
    EXPECT_EQ(everything(x.destination), QStringList{"old.txt"});
    EXPECT_EQ(x.out("old.txt"), "new");
    EXPECT_TRUE(x.run.extraction.kept.empty());
}
