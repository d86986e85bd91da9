/*
 * Runs the text file layer against real files in a temporary folder: bytes are decoded, split into
 * lines, read whole or in blocks, and written or appended with CR LF ends. CR or CR LF ends a
 * line, while a lone LF is part of the line it stands in. Failure cases install a FaultyFileSystem
 * through ScopedService, so the same free functions meet a file system whose chosen operation
 * fails, until the scope closes. For long files, splitLines over decodeText is the reference the
 * block reader has to match.
 */
#include "platform/TextFile.h"
#include "platform/AtomicFile.h"
#include "platform/ChunkWriter.h"
#include "platform/TextCodec.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::readBytes;
using testing_support::TempFolder;

// The name serves twice, as the file name in the temporary folder and as the label of a failed
// case.
struct LineCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

TEST(TextFile, LineReaderSplitsAtCrLfAndLoneCr) {
    // A line end closes a line and does not open another, so a final CR LF adds no empty entry. In
    // "a\r\r\nb\r\n" the first CR ends "a", the second CR pairs with the LF and ends an empty
    // line, and "b" follows: three lines.
    const LineCase cases[] = {
        {"crlf", "a\r\nb", {"a", "b"}},
        {"blank second line", "a\r\n\r\n", {"a", ""}},
        {"lone lf stays", "a\nb", {"a\nb"}},
        {"lone cr ends", "a\rb", {"a", "b"}},
        {"empty", "", {}},
        {"one empty line", "\r\n", {""}},
        {"cr then crlf", "a\r\r\nb\r\n", {"a", "", "b"}},
        {"windows-1252 bytes",
         "\x93q\x94\r\ncaf\xe9",
         {QString::fromUtf8("“q”"), QString::fromUtf8("café")}},
    };
    TempFolder dir;
    for (const LineCase& c : cases) {
        const QString path = dir.write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(readLines(path), c.lines) << c.name;
    }
    // Here a missing file looks the same as an empty one; callers that must know the difference
    // use tryReadLines.
    EXPECT_EQ(readLines(dir.file("missing")), QStringList{});
}

TEST(TextFile, UnreadableFileIsToldApartFromAnEmptyOne) {
    TempFolder dir;
    const QString empty = dir.write("empty", "");
    const QString full = dir.write("full", "a\r\nb");
    // The optional has to hold an empty list to compare equal here; nullopt would fail the check.
    EXPECT_EQ(tryReadLines(empty), QStringList{});
    EXPECT_EQ(tryReadLines(full), (QStringList{"a", "b"}));
    EXPECT_EQ(tryReadLines(dir.file("missing")), std::nullopt);
    FaultyFileSystem faulty;
    // The same file was read successfully above, so the nullopt below can only come from the
    // failing read.
    faulty.failOn(FsOp::Read, "full");
    ScopedService<FileSystem> installed(faulty);
    EXPECT_EQ(tryReadLines(full), std::nullopt);
    EXPECT_EQ(readLines(full), QStringList{});
}

TEST(TextFile, NonUtf8BytesReadAsWindows1252) {
    // Bytes 0x93 and 0x94 are the curly quotes of Windows-1252 and 0xE9 is é. A hex escape in a
    // literal runs on through every hex digit, so the character after it must not be one: q and
    // the space end the escapes here.
    EXPECT_EQ(decodeText(QByteArray("\x93quote\x94 caf\xe9")), QString::fromUtf8("“quote” café"));
    // Valid UTF-8 beside a stray byte keeps both.
    EXPECT_EQ(decodeText(QByteArray("caf\xc3\xa9 \xe9")), QString::fromUtf8("café é"));
    // A truncated sequence at the end.
    EXPECT_EQ(decodeText(QByteArray("x\xe2\x82")), QString::fromUtf8("xâ‚"));
}

TEST(TextFile, AnsiCodes) {
    // é has the same number in Unicode and Windows-1252, while € and the curly quote move into
    // 0x80 to 0x9F. A character with no place in the code page becomes a question mark, so that
    // conversion loses text.
    EXPECT_EQ(ansiCode(U'é'), 0xE9);
    EXPECT_EQ(ansiCode(U'€'), 0x80);
    EXPECT_EQ(ansiCode(U'“'), 0x93);
    EXPECT_EQ(ansiCode(U'中'), '?');
    EXPECT_EQ(fromAnsiCode(0x93), U'“');
    EXPECT_EQ(fromAnsiCode(0x41), U'A');
    EXPECT_EQ(toAnsi(QString::fromUtf8("a€é")), QByteArray("a\x80\xe9"));
}

TEST(TextFile, WriterUsesUtf8AndCrLf) {
    TempFolder dir;
    const QString path = dir.file("out.txt");
    ASSERT_TRUE(writeLines(path, {QString::fromUtf8("café"), "", "x"}));
    // Every line gets its own CR LF, the last one included, and the empty second line shows as two
    // in a row. That final end is why the append below starts a fresh line without adding one.
    EXPECT_EQ(dir.read("out.txt"), QByteArray("caf\xc3\xa9\r\n\r\nx\r\n"));
    ASSERT_TRUE(appendLine(path, "tail"));
    EXPECT_EQ(readLines(path), (QStringList{QString::fromUtf8("café"), "", "x", "tail"}));
}

TEST(TextFile, AppendAfterATornLastLineKeepsBothLines) {
    TempFolder dir;
    // An unended last line is closed before the new one is added; otherwise the first case would
    // yield the single line "rec2,cutnew". A lone CR already ends a line, so "rec1\r" gets nothing
    // extra, and an empty file gets no leading blank line.
    const struct {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"rec1\r\nrec2,cut", "rec1\r\nrec2,cut\r\nnew\r\n"},
        {"rec1\r\n", "rec1\r\nnew\r\n"},
        {"rec1\r", "rec1\rnew\r\n"},
        {"", "new\r\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.write(QString("index%1").arg(n++), c.before);
        ASSERT_TRUE(appendLine(path, "new"));
        EXPECT_EQ(readBytes(path), c.after) << c.before.constData();
    }
    // Appending to a file that does not exist creates it.
    ASSERT_TRUE(appendLine(dir.file("missing"), "new"));
    EXPECT_EQ(dir.read("missing"), QByteArray("new\r\n"));
}

TEST(FileSystem, FailedAtomicWriteLeavesOldFileUntouched) {
    TempFolder dir;
    const QString path = dir.write("list.csv", "old\r\ncontent\r\n");
    const QByteArray before = dir.read("list.csv");
    // Each step that can fail is tried by itself. Whichever one it is, the old content must still
    // be there and no scratch file may stay beside it.
    for (FsOp op : {FsOp::Write, FsOp::Sync, FsOp::Rename}) {
        FaultyFileSystem faulty;
        faulty.failOn(op);
        // Declared after the faulty object, so it is destroyed first and the service never refers
        // to a dead file system.
        ScopedService<FileSystem> installed(faulty);
        EXPECT_FALSE(writeFileAtomic(path, "new"));
        EXPECT_EQ(dir.read("list.csv"), before);
        EXPECT_FALSE(QFile::exists(atomicScratchPath(path)));
    }
    EXPECT_TRUE(writeFileAtomic(path, "new"));
    EXPECT_EQ(dir.read("list.csv"), QByteArray("new"));
}

TEST(FileSystem, AtomicWriteKeepsTheOwnersPermissions) {
    TempFolder dir;
    const QString path = dir.write("comms.mhd", "old\r\n");
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    EXPECT_TRUE(writeFileAtomic(path, "new\r\n"));
    EXPECT_EQ(dir.read("comms.mhd"), QByteArray("new\r\n"));
    // Qt also reports the rights of the current user, which overlap the owner's. They are masked
    // out so that the comparison covers only owner, group and other bits, and a replacement file
    // readable by the group would fail it.
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(path) & ~userBits, ownerOnly);
}

TEST(FileSystem, FailedCopyLeavesTheOldTargetUntouched) {
    TempFolder dir;
    const QString from = dir.write("Default.prf", "PCboRun,0,5 minutes\r\n");
    const QString to = dir.write("Work.prf", "PCboRun,0,1 hour\r\n");
    for (FsOp op : {FsOp::Sync, FsOp::Rename}) {
        FaultyFileSystem faulty;
        faulty.failOn(op, "Work.prf");
        ScopedService<FileSystem> installed(faulty);
        EXPECT_FALSE(fileSystem().copy(from, to));
        EXPECT_EQ(dir.read("Work.prf"), QByteArray("PCboRun,0,1 hour\r\n"));
        EXPECT_FALSE(QFile::exists(atomicScratchPath(to)));
    }
    // A source that cannot be read must not cost the target its content either.
    EXPECT_FALSE(fileSystem().copy(dir.file("missing.prf"), to));
    EXPECT_EQ(dir.read("Work.prf"), QByteArray("PCboRun,0,1 hour\r\n"));
    EXPECT_TRUE(fileSystem().copy(from, to));
    EXPECT_EQ(dir.read("Work.prf"), QByteArray("PCboRun,0,5 minutes\r\n"));
    EXPECT_TRUE(fileSystem().copy(from, dir.file("New.prf")));
    EXPECT_EQ(dir.read("New.prf"), QByteArray("PCboRun,0,5 minutes\r\n"));
}

TEST(FileSystem, AFileWrittenAgainInChunksLeavesItsOtherNameWhole) {
    TempFolder dir;
    const QString stored = dir.write("m1plan.bin", "the stored plan");
    const QString linked = dir.file("0fwm1plan.bin");
    // Both names now lead to the same stored bytes. Writing in place through one would change what
    // the other reads, so a rewrite has to leave the linked data alone.
    ASSERT_TRUE(fileSystem().link(stored, linked));
    for (const bool fails : {false, true}) {
        FaultyFileSystem faulty;
        if (fails) faulty.failOn(FsOp::Write, "m1plan.bin");
        ScopedService<FileSystem> installed(faulty);
        ChunkWriter writer(stored, 4);
        const QByteArray again = "another plan";
        writer.add(again.constData(), size_t(again.size()));
        // The result of the whole write is taken from finish(), so a failed write has to be
        // remembered until then.
        EXPECT_EQ(writer.finish(), !fails);
        // After a failure nothing is asked of m1plan.bin itself; only the other name has to be
        // whole.
        if (!fails) {
            EXPECT_EQ(dir.read("m1plan.bin"), again);
        }
        EXPECT_EQ(dir.read("0fwm1plan.bin"), QByteArray("the stored plan"));
    }
}

TEST(FileSystem, FailsOnlyMatchingPathsAndCounts) {
    TempFolder dir;
    FaultyFileSystem faulty;
    // The last argument limits the fault to one matching call: other.txt does not match, the first
    // append to index.mhd fails, and the second goes through. The file then holds only "b", so the
    // failed append left no bytes behind.
    faulty.failOn(FsOp::Append, "index", 1);
    ScopedService<FileSystem> installed(faulty);
    EXPECT_TRUE(appendLine(dir.file("other.txt"), "a"));
    EXPECT_FALSE(appendLine(dir.file("index.mhd"), "a"));
    EXPECT_TRUE(appendLine(dir.file("index.mhd"), "b"));
    EXPECT_EQ(faulty.failures(), 1);
    EXPECT_EQ(dir.read("index.mhd"), QByteArray("b\r\n"));
}

// Whether a file read a block at a time is what writing its lines again gives: judged the same
// whole and in blocks, with the line end that decides it on either side of a block boundary.
TEST(TextFile, TheReaderTellsWhetherTheBytesAreAsTheirLinesWouldBeWritten) {
    // One byte short of the reader's block.
    const QByteArray block(platform::RealFileSystem::kReadBlockBytes - 1, 'y');
    // With N the block size, the filler takes indexes 0 to N-2. A CR put straight after it is the
    // last byte of the first block, and the reader needs the next block to know whether an LF
    // belongs to it.
    const struct {
        QByteArray bytes;
        bool asWritten;
    } cases[] = {
        {"", true},
        {"a\r\nb\r\n", true},
        {"a\r\nb", false},   // last line not ended
        {"a\r\nb\r", false}, // ended by a CR alone
        {"a\rb\r\n", false}, // a CR alone inside
        {"a\nb\r\n", true},  // a lone LF stays inside its line
        {"\xEF\xBB\xBF"
         "a\r\n",
         false},                     // a byte-order mark
        {"caf\xe9\r\n", false},      // not UTF-8
        {block + "\r\nb\r\n", true}, // CR ends a block, its LF begins the next
        {block + "\rb\r\n", false},  // CR ends a block, no LF after it
        {block + "a\r\n", true},     // CR LF the last bytes of the first block
        {block + "\r\n", true},      // CR ends the block, the file is its LF
    };
    TempFolder dir;
    for (const auto& c : cases) {
        // Filled in by the file reader as the blocks pass; the same verdict is then built by hand
        // from the whole bytes.
        BytesSeen seen;
        EXPECT_TRUE(forEachLineOfFile(
            dir.write("f", c.bytes), [](QStringView) {}, &seen));
        EXPECT_EQ(seen.asWritten(), c.asWritten) << c.bytes.right(12).toStdString();
        BytesSeen whole;
        whole.take(c.bytes);
        // take() sees only raw bytes, so the finding that they were not UTF-8, told by a false
        // result, has to be passed on separately.
        if (!forEachLineOf(c.bytes, [](QStringView) {})) whole.sawNonUtf8();
        EXPECT_EQ(whole.asWritten(), c.asWritten) << c.bytes.right(12).toStdString();
    }
}

TEST(TextFile, ALongFileReadInBlocksGivesTheLinesOfTheWhole) {
    // Lines of every kind, some not ASCII, some not UTF-8, repeated past several blocks and
    // stretches, with line ends falling on every offset of a block boundary.
    QByteArray bytes;
    const QByteArray pieces[] = {"plain line\r\n", "caf\xc3\xa9 \xe9\r\n",        "lone\nlf\r\n",
                                 "lone cr\r",      "\xef\xbb\xbfmid bom\r\n",     "\xe2\x82\r\n",
                                 "\r\n",           "\xd0\x9f\xd1\x80\xd0\xb8\r\n"};
    // The filler of 0 to 36 letters follows the line end and so starts the next line: the third
    // piece reads "xlone\nlf". Since 37 and the 8 pieces share no factor, 296 rounds pass before a
    // piece meets the same filler length again.
    for (int i = 0; bytes.size() < 1100 * 1024; ++i) {
        bytes += pieces[i % std::size(pieces)];
        bytes += QByteArray(i % 37, 'x');
    }
    bytes += "last line without an end";
    TempFolder dir;
    const QString path = dir.write("long", bytes);

    const QStringList whole = splitLines(decodeText(bytes));
    QStringList streamed;
    EXPECT_TRUE(
        forEachLineOfFile(path, [&](QStringView line) { streamed.append(line.toString()); }));
    EXPECT_EQ(streamed.size(), whole.size());
    EXPECT_EQ(streamed, whole);
    QStringList stretched;
    // The result is not checked, as these bytes are not all UTF-8. Each view is copied with
    // toString() because the list outlives the call.
    forEachLineOf(bytes, [&](QStringView line) { stretched.append(line.toString()); });
    EXPECT_EQ(stretched, whole);

    for (const QByteArray& end : {QByteArray("a\r"), QByteArray("a\r\n"), QByteArray("\r")}) {
        // A CR ending a block or the file, with or without its LF in the next block.
        QByteArray edge(platform::RealFileSystem::kReadBlockBytes - 1, 'y');
        edge += end;
        edge += "b";
        QStringList lines;
        forEachLineOfFile(dir.write("edge", edge),
                          [&](QStringView line) { lines.append(line.toString()); });
        EXPECT_EQ(lines, splitLines(decodeText(edge))) << end.toStdString();
    }
    // A line longer than two blocks, between others.
    const QByteArray across = "a\r\n" + QByteArray(600 * 1024, 'z') + "\r\nb\r\nc";
    QStringList lines;
    forEachLineOfFile(dir.write("across", across),
                      [&](QStringView line) { lines.append(line.toString()); });
    EXPECT_EQ(lines, splitLines(decodeText(across)));
    // The lines are "a", the long run of z, "b" and the unended "c".
    EXPECT_EQ(lines.size(), 4);

    // Installed last, since the reads above need a working file system.
    FaultyFileSystem faulty;
    faulty.failOn(FsOp::Read, "long");
    ScopedService<FileSystem> installed(faulty);
    EXPECT_FALSE(forEachLineOfFile(path, [](QStringView) {}));
    EXPECT_FALSE(forEachLineOfFile(dir.file("missing"), [](QStringView) {}));
}
