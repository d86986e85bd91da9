/*
 * Checks how RewriteIndex, AppendRecord and AppendIndexLine change an index file. A rewrite passes
 * each line to an editor, which returns the line to keep or nothing to drop it, writes the result
 * to a scratch copy and renames that over the index. Changes asked for while a rewrite is in
 * progress are deferred and run in order once it ends. A faulty file system makes single
 * operations fail, to show what is left on disk each time.
 */
#include "store/IndexFile.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace store;
using platform::ScopedService;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

// The middle line has too few fields to parse as a record. Editing with sendB thus both drops a
// line and changes one, so the old and the new content cannot be mistaken for each other.
const QByteArray kIndex = "a,1,,,,,,,,,,10,Box\r\n"
                          "short,line\r\n"
                          "b,9,,,,,,,,,,11,Box\r\n";

// Drops lines that are no records and sends record "b" (9 becomes 0).
std::optional<QString> sendB(const QString& line) {
    std::optional<MessageRecord> record = MessageRecord::parse(line);
    if (!record) return std::nullopt;
    if (record->Id == u"b") record->setStatus(MessageStatus::StatusSent);
    return record->line();
}

QString recordLine(const QString& id) {
    return id + ",9,,,,,,,,,,12,Box";
}

} // namespace

TEST(RewriteIndex, ReplacesTheIndexThroughItsScratchCopy) {
    TempFolder dir;
    const QString index = dir.write("Default.mhe", kIndex);
    // Queued on the application object, this would run as soon as the rewrite let events be
    // processed, and so would show it.
    bool eventRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { eventRan = true; }, Qt::QueuedConnection);
    // Starts as a value the test does not expect, so that Done below proves the callback ran.
    IndexChange told = IndexChange::Deferred;
    QByteArray indexWhenTold;

    const IndexChange result = RewriteIndex(index, sendB, ScratchKind::Tmp, [&](IndexChange c) {
        told = c;
        indexWhenTold = dir.read("Default.mhe");
    });

    EXPECT_EQ(result, IndexChange::Done);
    EXPECT_EQ(told, IndexChange::Done);
    const QByteArray expected = "a,1,,,,,,,,,,10,Box\r\nb,0,,,,,,,,,,11,Box\r\n";
    EXPECT_EQ(dir.read("Default.mhe"), expected);
    EXPECT_EQ(indexWhenTold, expected) << "the caller is told once the new index is in place";
    EXPECT_FALSE(QFile::exists(dir.file("Default.tmp")));
    EXPECT_FALSE(eventRan) << "a store rewrite lets no window events run";
    EXPECT_FALSE(IndexRewriteInProgress());
}

TEST(RewriteIndex, FailedRenameLeavesTheIndexByteIdenticalAndKeepsTheScratchCopy) {
    for (ScratchKind kind : {ScratchKind::Tmp, ScratchKind::Tmq}) {
        TempFolder dir;
        const QString index = dir.write("Default.mhe", kIndex);
        FaultyFileSystem fs;
        // The rename comes after the scratch copy is complete, so the copy left behind holds the
        // whole new index, as the last check shows.
        fs.failOn(FsOp::Rename);
        // Declared after fs, so it goes out of scope first and the faulty file system outlives its
        // use. The index is written before this point and is not affected.
        ScopedService<platform::FileSystem> useFs(fs);
        IndexChange told = IndexChange::Done;

        EXPECT_EQ(RewriteIndex(index, sendB, kind, [&](IndexChange c) { told = c; }),
                  IndexChange::Failed);

        EXPECT_EQ(told, IndexChange::Failed);
        EXPECT_EQ(dir.read("Default.mhe"), kIndex);
        const QString scratch = kind == ScratchKind::Tmq ? "Default.tmq" : "Default.tmp";
        EXPECT_EQ(ScratchPath(index, kind), dir.file(scratch));
        EXPECT_EQ(dir.read(scratch), "a,1,,,,,,,,,,10,Box\r\nb,0,,,,,,,,,,11,Box\r\n");
    }
}

TEST(RewriteIndex, FailedScratchWriteLeavesTheIndexAlone) {
    // Unlike after a failed rename, the scratch copy is removed here, since it may be incomplete.
    // The fault is set for ".tmp" names, which is also the scratch kind used when the caller gives
    // none.
    for (FsOp op : {FsOp::Write, FsOp::Sync}) {
        TempFolder dir;
        const QString index = dir.write("Default.mhd", kIndex);
        FaultyFileSystem fs;
        fs.failOn(op, ".tmp");
        ScopedService<platform::FileSystem> useFs(fs);

        EXPECT_EQ(RewriteIndex(index, sendB), IndexChange::Failed);
        EXPECT_EQ(dir.read("Default.mhd"), kIndex);
        EXPECT_FALSE(QFile::exists(dir.file("Default.tmp")));
    }
}

// A rewrite that keeps every line of a file written as rewrites write it writes nothing (a
// scratch copy that cannot be written does not matter); any other file is written anew, so lines
// ended by a lone CR, or read as Windows-1252, come out in UTF-8 ended by CR LF.
TEST(RewriteIndex, KeepingEveryLineWritesOnlyWhatWouldComeOutOtherwise) {
    const auto keep = [](const QString& line) -> std::optional<QString> { return line; };
    const QByteArray record = "a,1,,,,,,,,,,10,Box";
    // Longer than the reader's stretch, either side of one line that is not UTF-8.
    const QByteArray longRun = (record + "\r\n").repeated(3000);
    // A lone LF inside a line is left as it is and calls for no write, and neither does an empty
    // file. A lone CR, a missing line end at the end of the file, a byte that is not UTF-8 or a
    // leading byte order mark does. In the long case a single such byte between two runs of 3000
    // lines must be converted without disturbing the lines around it.
    const struct {
        QByteArray stored;
        bool writes;
        // Left empty, the case is skipped by the second loop.
        QByteArray rewritten; // what is written, where it is known
    } cases[] = {
        {record + "\r\n" + "b,1,,,,,,,,,,\n11,Box\r\n", false, {}},
        {{}, false, {}},
        {record + "\r" + record + "\r\n", true, record + "\r\n" + record + "\r\n"},
        {record, true, record + "\r\n"},
        {"caf\xE9," + record + "\r\n", true, "caf\xC3\xA9," + record + "\r\n"},
        {"\xEF\xBB\xBF" + record + "\r\n", true, {}},
        {longRun + "caf\xE9," + record + "\r\n" + longRun, true,
         longRun + "caf\xC3\xA9," + record + "\r\n" + longRun},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const QString index = dir.write("Default.mhd", c.stored);
        FaultyFileSystem fs;
        // Makes any attempt to write show itself: a rewrite that needs the scratch copy returns
        // Failed, and one that has nothing to write still returns Done.
        fs.failOn(FsOp::Write, ".tmp");
        ScopedService<platform::FileSystem> useFs(fs);
        EXPECT_EQ(RewriteIndex(index, keep), c.writes ? IndexChange::Failed : IndexChange::Done)
            << c.stored.toStdString();
        EXPECT_EQ(dir.read("Default.mhd"), c.stored);
    }
    // Runs the writing cases again with a working file system, to compare the bytes that come out.
    for (const auto& c : cases) {
        if (c.rewritten.isEmpty()) continue;
        TempFolder dir;
        const QString index = dir.write("Default.mhd", c.stored);
        EXPECT_EQ(RewriteIndex(index, keep), IndexChange::Done);
        EXPECT_EQ(dir.read("Default.mhd"), c.rewritten) << c.stored.toStdString();
    }
}

TEST(RewriteIndex, MissingIndexIsLeftMissing) {
    TempFolder dir;
    // Stays false because the editor is not called when there is no index. No empty index or
    // scratch copy may be created either.
    bool edited = false;
    const IndexChange result = RewriteIndex(dir.file("Default.mhd"), [&](const QString& line) {
        edited = true;
        return std::optional<QString>(line);
    });
    EXPECT_EQ(result, IndexChange::NoIndex);
    EXPECT_FALSE(edited);
    EXPECT_FALSE(QFile::exists(dir.file("Default.mhd")));
    EXPECT_FALSE(QFile::exists(dir.file("Default.tmp")));
}

TEST(RewriteIndex, AppendAskedForDuringARewriteLandsAfterItOnce) {
    // The line editor stands for the window events an outbox run lets through mid-rewrite.
    for (bool renameFails : {false, true}) {
        TempFolder dir;
        const QString index = dir.write("Default.mhe", kIndex);
        FaultyFileSystem fs;
        if (renameFails) fs.failOn(FsOp::Rename);
        ScopedService<platform::FileSystem> useFs(fs);
        QList<IndexChange> appendResults;

        RewriteIndex(index, [&](const QString& line) {
            // Matches a single line of kIndex, so one append is asked for in each run.
            if (line.startsWith(u"a,"))
                appendResults.append(AppendRecord(index, *MessageRecord::parse(recordLine("c"))));
            // Holds after the deferred append as well: asking for it must not end the rewrite.
            EXPECT_TRUE(IndexRewriteInProgress());
            return sendB(line);
        });

        EXPECT_EQ(appendResults, QList<IndexChange>{IndexChange::Deferred});
        // The append is carried out whether or not the rewrite succeeds. After a failed rename the
        // new line follows the untouched old index.
        const QByteArray before =
            renameFails ? kIndex : "a,1,,,,,,,,,,10,Box\r\nb,0,,,,,,,,,,11,Box\r\n";
        EXPECT_EQ(dir.read("Default.mhe"), before + recordLine("c").toUtf8() + "\r\n")
            << "renameFails=" << renameFails;
    }
}

TEST(RewriteIndex, ChangesAskedForDuringARewriteRunInOrderAfterIt) {
    TempFolder dir;
    const QString index = dir.write("Default.mhe", kIndex);
    QList<IndexChange> secondTold;
    bool asked = false;

    RewriteIndex(index, [&](const QString& line) {
        // The editor is called for each line of the index, but the further changes must be asked
        // for once.
        if (!asked) {
            asked = true;
            // A second rewrite (dropping every record of "Box"), then an append: the append
            // must come after the second rewrite, or that rewrite would drop it.
            const IndexChange second = RewriteIndex(
                index,
                [](const QString& l) -> std::optional<QString> {
                    // Record d ends in ",Box" too, so it survives only if its append runs after
                    // this rewrite. Records a and b are both dropped, which leaves d alone in the
                    // file.
                    if (l.endsWith(u",Box")) return std::nullopt;
                    return l;
                },
                ScratchKind::Tmp, [&](IndexChange c) { secondTold.append(c); });
            EXPECT_EQ(second, IndexChange::Deferred);
            // Deferring is reported by the return value alone; the callback waits for the final
            // result and is then called once, with Done.
            EXPECT_TRUE(secondTold.isEmpty());
            EXPECT_EQ(AppendIndexLine(index, "d,9,,,,,,,,,,12,Box"), IndexChange::Deferred);
        }
        return sendB(line);
    });

    EXPECT_EQ(secondTold, QList<IndexChange>{IndexChange::Done});
    EXPECT_EQ(dir.read("Default.mhe"), "d,9,,,,,,,,,,12,Box\r\n");
    EXPECT_FALSE(IndexRewriteInProgress());
    // With nothing in progress an append goes straight to the file.
    EXPECT_EQ(AppendIndexLine(index, "e,9,,,,,,,,,,12,Box"), IndexChange::Done);
    EXPECT_EQ(dir.read("Default.mhe"), "d,9,,,,,,,,,,12,Box\r\ne,9,,,,,,,,,,12,Box\r\n");
}

TEST(RewriteIndex, AppendWritesOneLineAndReportsFailure) {
    TempFolder dir;
    // The file does not exist yet, so the first append has to create it.
    const QString index = dir.file("Default.mhd");
    MessageRecord record = *MessageRecord::parse(recordLine("x1"));
    // The comma in the subject is stored as %2C, because a bare one would split the field and
    // shift those after it.
    record.setText(RecordField::Subject, "Hello, world");
    EXPECT_EQ(AppendRecord(index, record), IndexChange::Done);
    EXPECT_EQ(dir.read("Default.mhd"), "x1,9,,,,,,,Hello%2C world,,,12,Box\r\n");

    FaultyFileSystem fs;
    // A failed append must leave the line already in the file as it was, with nothing added.
    fs.failOn(FsOp::Append);
    ScopedService<platform::FileSystem> useFs(fs);
    EXPECT_EQ(AppendRecord(index, record), IndexChange::Failed);
    EXPECT_EQ(dir.read("Default.mhd"), "x1,9,,,,,,,Hello%2C world,,,12,Box\r\n");
}
