// Finding, checking and reading the installer's text and option blocks in its own file.
#include "installer/ConfigBlocks.h"
#include "installer/InstallerRun.h"
#include "installer/Overlay.h"
#include "installer/TextStrings.h"
#include "tests/installer/support/Packages.h"
#include "tests/installer/support/ScriptedBoxes.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace installer;
using installer_testing::defaultTextBlock;
using installer_testing::handMadePackage;
using installer_testing::ScriptedBoxes;
using testing_support::TempFolder;

namespace {

// Builds packages by hand with a text block at a chosen offset, an option block behind it and an
// archive last, then reads them back and checks the texts, options and message boxes that result.
// The text block has to be located first, because the boxes for a bad option block take their
// wording from the texts it loads; BlocksRun keeps that order. Broken packages come from patching
// a good block in place, so one field at a time is wrong. A refused package must return false and
// show exactly one box.
OptionBlockSpec shippedOptions() {
    OptionBlockSpec spec;
    spec.flagsA = 0x4A;
    spec.flagsB = 0x0C;
    spec.folder = "%temp%";
    spec.command = "setup.exe";
    return spec;
}

// One run over a package written as `name` in a fresh folder.
struct BlocksRun {
    // The package lies in this folder, so the folder has to live as long as the run that reads
    // from it.
    TempFolder temp;
    ScriptedBoxes boxes;
    InstallerRun run;

    // The run keeps a pointer to the boxes member of this same object, so the object must stay
    // where it was built. The file name matters as well as the bytes: one particular name relaxes
    // the checksum rule.
    explicit BlocksRun(const QByteArray& package, const QString& name = "pkg.bin") {
        run.boxes = &boxes;
        run.ownPath = temp.write(name, package);
    }
    bool locate() { return LocateConfig(run); }
    // The && stops at a failed search, so the option block is not read without its texts and no
    // second box can appear.
    bool both() { return LocateConfig(run) && ReadOptionBlock(run); }
    // Gives "?" unless exactly one box was shown, so comparing the text also proves the count, and
    // a missing box fails the test instead of indexing an empty list.
    QString onlyBoxText() const { return boxes.shown.size() == 1 ? boxes.shown[0].text : "?"; }
    QString onlyBoxCaption() const {
        return boxes.shown.size() == 1 ? boxes.shown[0].caption : "?";
    }
};

// Takes the block by value and patches the copy, leaving the caller's block intact. The checksum
// is four little-endian bytes at offset 9, right behind the total at 5 to 8.
QByteArray withChecksum(QByteArray block, uint32_t checksum) {
    qToLittleEndian<quint32>(checksum, block.data() + 9);
    return block;
}

QByteArray withTotal(QByteArray block, uint32_t total) {
    qToLittleEndian<quint32>(total, block.data() + 5);
    return block;
}

// Makes a valid block around any body, so a test of the body is not stopped earlier by a bad total
// or checksum. The total counts the 13-byte head too: a body of 66 bytes gives 79. The checksum
// covers the body alone, so filling in the head does not change it.
QByteArray textBlockOfBody(const QByteArray& body) {
    QByteArray block = textBlockMagic();
    block.append(13, '\0');
    block.resize(13);
    block += body;
    block = withTotal(block, uint32_t(block.size()));
    return withChecksum(block, BlockChecksum(body.constData(), body.size()));
}

} // namespace

// Each byte is sign-extended, shifted to its lane (24, 16, 8, 0) and added within its group of
// four. For 00 00 01 80 that is 0x100 + 0xffffff80, which wraps to 0x80. Four ff bytes give minus
// 0x01010101, or 0xfefefeff. Bytes four apart share a lane and cancel when equal, as the two 01
// bytes of the five-byte case do. The explicit sizes keep the NUL bytes, which would otherwise end
// the literal.
TEST(InstallerBlocks, ChecksumSignExtendsEachLane) {
    struct Case {
        QByteArray bytes;
        uint32_t expected;
    } cases[] = {
        {"", 0},
        {"abc", 0x61626300},
        {QByteArray("\x00\x00\x01\x80", 4), 0x00000080},
        {QByteArray("\x80", 1), 0x80000000},
        {QByteArray("\x00\x00\x80\x00", 4), 0xffff8000},
        {QByteArray("\x01\x00\x00\x00\x01", 5), 0x00000000},
        {QByteArray("\xff\xff\xff\xff", 4), 0xfefefeff},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockChecksum(c.bytes.constData(), c.bytes.size()), c.expected)
            << c.bytes.toHex().constData();
}

TEST(InstallerBlocks, MagicFoundOnlyInsideTheSearchWindowOfAFileThatIsNotElf) {
    const QByteArray options = makeOptionBlock(shippedOptions());
    // 95529 is the last offset at which the magic is still found and 30000 the first; the packages
    // at 95530 and 29999 sit one byte outside on either side.
    BlocksRun last(handMadePackage(95529, defaultTextBlock(), options));
    EXPECT_TRUE(last.both());
    EXPECT_EQ(last.run.optionBlockOffset, 95529 + defaultTextBlock().size());
    EXPECT_EQ(last.run.texts[46], "Successfully completed the operation.");

    BlocksRun beyond(handMadePackage(95530, defaultTextBlock(), options));
    EXPECT_FALSE(beyond.locate());
    // No text block was found, so the message has to be a built-in one.
    EXPECT_EQ(beyond.onlyBoxText(), builtin::IncorrectSize);
    EXPECT_EQ(beyond.onlyBoxCaption(), "Error...");

    BlocksRun before(handMadePackage(29999, defaultTextBlock(), options));
    EXPECT_FALSE(before.locate());
    BlocksRun tooShort(QByteArray(20000, 'x'));
    EXPECT_FALSE(tooShort.locate());
    EXPECT_EQ(tooShort.onlyBoxText(), builtin::IncorrectSize);
}

TEST(InstallerBlocks, WrongChecksumPassesOnlyInTheTestFileWithZeroStored) {
    const QByteArray options = makeOptionBlock(shippedOptions());
    const QByteArray zero = withChecksum(defaultTextBlock(), 0);
    // Both conditions are needed: the next two packages each break one of them, a stored 1 under
    // the same name and a stored 0 under another name, and both are refused as damaged.
    BlocksRun testFile(handMadePackage(40000, zero, options), "~TEST.EXE");
    EXPECT_TRUE(testFile.locate());
    EXPECT_TRUE(testFile.boxes.shown.isEmpty());

    BlocksRun storedOne(handMadePackage(40000, withChecksum(zero, 1), options), "~TEST.EXE");
    EXPECT_FALSE(storedOne.locate());
    EXPECT_EQ(storedOne.onlyBoxText(), builtin::Damaged);

    BlocksRun otherName(handMadePackage(40000, zero, options), "setup.bin");
    EXPECT_FALSE(otherName.locate());
    EXPECT_EQ(otherName.onlyBoxText(), builtin::Damaged);
}

TEST(InstallerBlocks, BodyNeedsSixtySixStrings) {
    const QByteArray options = makeOptionBlock(shippedOptions());
    // Each NUL ends one string, so 66 of them are 66 empty strings, the last at index 65. Empty
    // strings count like any others.
    BlocksRun empty66(handMadePackage(30000, textBlockOfBody(QByteArray(66, '\0')), options));
    EXPECT_TRUE(empty66.locate());
    EXPECT_TRUE(empty66.run.texts.loaded());
    EXPECT_EQ(empty66.run.texts[65], "");

    BlocksRun empty65(handMadePackage(30000, textBlockOfBody(QByteArray(65, '\0')), options));
    EXPECT_FALSE(empty65.locate());
    EXPECT_EQ(empty65.onlyBoxText(), builtin::IncorrectSize);

    // Bytes after the 66th string are ignored.
    BlocksRun trailing(
        handMadePackage(30000, textBlockOfBody(QByteArray(66, '\0') + "tail"), options));
    EXPECT_TRUE(trailing.locate());
}

TEST(InstallerBlocks, TextBlockTotalBeyondTheFileOrBelowTheHeadIsRefusedBeforeReading) {
    const QByteArray options = makeOptionBlock(shippedOptions());
    // 0 and 12 are smaller than the 13-byte head, 12 by just one. 0xffffffff would be -1 if taken
    // as a signed 32-bit number, and 0x7fffffff is the largest positive one, so both ends of a
    // careless comparison are covered.
    for (uint32_t total : {0u, 12u, 0xffffffffu, 0x7fffffffu}) {
        BlocksRun run(handMadePackage(30000, withTotal(defaultTextBlock(), total), options));
        EXPECT_FALSE(run.locate()) << total;
        EXPECT_EQ(run.onlyBoxText(), builtin::IncorrectSize) << total;
    }
    // A head cut by the end of the file.
    BlocksRun cut(QByteArray(30000, '\0') + textBlockMagic() + "\x10");
    EXPECT_FALSE(cut.locate());
    EXPECT_EQ(cut.onlyBoxText(), builtin::IncorrectSize);
}

TEST(InstallerBlocks, ShippedOptionBlockFieldByField) {
    const QByteArray block = makeOptionBlock(shippedOptions());
    // The two texts take 6 + 9 bytes, leaving 24 for everything else. The 23-character title
    // expected below cannot fit in that, so it is the reader's default for a block without a
    // title.
    ASSERT_EQ(block.size(), 39);
    BlocksRun r(handMadePackage(30000, defaultTextBlock(), block));
    ASSERT_TRUE(r.both());
    const InstallerOptions& o = r.run.options;
    EXPECT_EQ(o.title, "Self-Extracting Archive");
    EXPECT_EQ(o.extractionFolder, "%temp%");
    EXPECT_EQ(o.command, "setup.exe");
    EXPECT_TRUE(o.runCommand);
    EXPECT_FALSE(o.questionPresent);
    EXPECT_FALSE(o.aboutPresent);
    EXPECT_FALSE(o.infoPresent);
    EXPECT_FALSE(o.RunCheckboxVisible);
    EXPECT_TRUE(o.SelectableFileList);
    EXPECT_FALSE(o.OverwriteGroupVisible);
    EXPECT_EQ(o.OverwriteMode, OverwriteAll);
    EXPECT_FALSE(o.WaitThenRemoveFiles);
    EXPECT_TRUE(o.AutoExtract);
    EXPECT_TRUE(o.successBox);
    EXPECT_FALSE(o.InfoTextView);
    EXPECT_FALSE(o.HideOpenWith);
    EXPECT_TRUE(o.ShowZipComment);
    EXPECT_FALSE(o.aboutAddition);
    EXPECT_TRUE(o.progressWindow);
    EXPECT_FALSE(o.BackgroundWindow);
    EXPECT_FALSE(o.InstallLog);
    EXPECT_TRUE(r.boxes.shown.isEmpty());
}

TEST(InstallerBlocks, VariableFieldsAndFlags) {
    OptionBlockSpec spec;
    spec.flagsA = 0xff;
    spec.flagsB = 0x7f;
    spec.title = QByteArray(255, 't');
    // The length counts bytes, not characters: 253 letters and one two-byte character fill 255
    // bytes but decode to 254 characters.
    spec.folder = QByteArray(253, 'f') + "\xc3\xa9"; // 255 bytes, UTF-8 at the end
    spec.question = "";
    spec.questionStyle = 0x24;
    spec.about = "About us";
    spec.info = "Read me";
    BlocksRun r(handMadePackage(30000, defaultTextBlock(), makeOptionBlock(spec)));
    ASSERT_TRUE(r.both());
    const InstallerOptions& o = r.run.options;
    EXPECT_EQ(o.title, QString(255, u't'));
    EXPECT_EQ(o.extractionFolder, QString(253, u'f') + QChar(0xe9));
    // An empty command clears the run-after box; an empty question keeps its style word and
    // the About text follows it.
    EXPECT_FALSE(o.runCommand);
    EXPECT_FALSE(o.RunCheckboxVisible);
    EXPECT_FALSE(o.questionPresent);
    EXPECT_EQ(o.questionStyle, 0x24);
    EXPECT_TRUE(o.aboutPresent);
    EXPECT_EQ(o.aboutText, "About us");
    EXPECT_EQ(o.infoText, "Read me");
    // Both default bits: overwrite wins.
    EXPECT_EQ(o.OverwriteMode, OverwriteAll);
    // These two are true for the shipped block, whose flag bits are a subset of the ones set here,
    // so setting their bits switches them off rather than on.
    EXPECT_FALSE(o.successBox);
    EXPECT_FALSE(o.progressWindow);
    EXPECT_TRUE(o.InstallLog && o.BackgroundWindow && o.InfoTextView && o.HideOpenWith);

    // Only the first flag byte is replaced; the second keeps its 0x7f, and the title, folder,
    // About and info texts carry over too.
    spec.flagsA = flags_a::DefaultSkip | flags_a::RunCheckboxVisible;
    spec.command = "run.sh|now";
    spec.question = "Go on?";
    BlocksRun skip(handMadePackage(30000, defaultTextBlock(), makeOptionBlock(spec)));
    ASSERT_TRUE(skip.both());
    EXPECT_EQ(skip.run.options.OverwriteMode, OverwriteSkip);
    // The checkbox needs both its flag and a command: the block above had the flag with an empty
    // command and got no checkbox.
    EXPECT_TRUE(skip.run.options.RunCheckboxVisible);
    EXPECT_EQ(skip.run.options.command, "run.sh|now");
    EXPECT_TRUE(skip.run.options.questionPresent);
    EXPECT_EQ(skip.run.options.questionText, "Go on?");
}

TEST(InstallerBlocks, ArchiveSignatureAfterTheOptionBlock) {
    const QByteArray options = makeOptionBlock(shippedOptions());
    // A cabinet signature is accepted here as well as a ZIP one.
    BlocksRun ms(handMadePackage(30000, defaultTextBlock(), options, "MSCF"));
    EXPECT_TRUE(ms.both());

    OptionBlockSpec titled = shippedOptions();
    titled.title = "My Package";
    BlocksRun xx(handMadePackage(30000, defaultTextBlock(), makeOptionBlock(titled), "XX"));
    EXPECT_FALSE(xx.both());
    // Two bytes are enough to judge the signature, so "XX" is the wrong kind of archive (text 40),
    // while the single "P" below is too short to judge and gives text 42.
    EXPECT_EQ(xx.onlyBoxText(), xx.run.texts[40]);
    // The option block has been read by now, so its title replaces the generic error caption.
    EXPECT_EQ(xx.onlyBoxCaption(), "My Package");
    EXPECT_EQ(xx.boxes.shown[0].style, mb::Ok | mb::IconError);
    EXPECT_EQ(xx.boxes.shown[0].owner, nullptr);

    BlocksRun missing(handMadePackage(30000, defaultTextBlock(), options, "P"));
    EXPECT_FALSE(missing.both());
    EXPECT_EQ(missing.onlyBoxText(), missing.run.texts[42]);
}

TEST(InstallerBlocks, DamagedOptionBlocksGiveTheirBox) {
    const QByteArray good = makeOptionBlock(shippedOptions());
    // Replaces as many bytes as it is given, so the block stays 39 bytes long and later fields
    // keep their offsets. Two-byte values are little-endian: 18 00 at offset 6 makes the length
    // 24, which ends inside the command text starting at 22.
    auto patched = [&](int at, QByteArray bytes) {
        QByteArray block = good;
        block.replace(at, bytes.size(), bytes);
        return block;
    };
    struct Case {
        const char* what;
        QByteArray block;
        QByteArray archive;
        int text;
    } cases[] = {
        {"wrong magic", patched(0, "XXXX"), installer_testing::emptyZip(), 42},
        {"version 2", patched(4, QByteArray("\x02\x00", 2)), installer_testing::emptyZip(), 31},
        {"length below the head", patched(6, QByteArray("\x05\x00", 2)), {}, 42},
        {"length zero", patched(6, QByteArray("\x00\x00", 2)), {}, 42},
        {"length cuts the command", patched(6, QByteArray("\x18\x00", 2)),
         installer_testing::emptyZip(), 42},
        {"command longer than the block", patched(20, QByteArray("\xff\x00", 2)),
         installer_testing::emptyZip(), 42},
        {"length past the file", patched(6, QByteArray("\xff\xff", 2)), {}, 42},
        {"head cut", good.left(8), {}, 42},
    };
    for (const Case& c : cases) {
        BlocksRun r(handMadePackage(30000, defaultTextBlock(), c.block, c.archive));
        EXPECT_FALSE(r.both()) << c.what;
        EXPECT_EQ(r.onlyBoxText(), r.run.texts[c.text]) << c.what;
        // Two dots here, three in the caption for a bad text block. The title is not used, since
        // the block that holds it was refused.
        EXPECT_EQ(r.onlyBoxCaption(), "Error..") << c.what;
    }
}
