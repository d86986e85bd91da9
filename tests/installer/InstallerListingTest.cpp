// The archive listing: names, sizes, the comment, encodings, and every bound on what the file
// says about itself.
#include "installer/ArchiveListing.h"
#include "installer/MessageBoxes.h"
#include "tests/installer/support/ExtractionRun.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;

namespace {

// Tests that need damaged or unusual headers set further ZipMember fields on the returned value;
// the one-byte default body keeps each entry non-empty when only its name matters.
ZipMember member(const QByteArray& name, const QByteArray& data = "x") {
    ZipMember m;
    m.name = name;
    m.data = data;
    return m;
}

// Feeds the bytes to the reader through an in-memory device, with no package file involved. The
// listing is copied to out even when reading failed, so callers must check the result before using
// it.
bool lists(const QByteArray& bytes, ArchiveListing* out = nullptr) {
    // QBuffer takes a non-const array and keeps a pointer to it, so the copy has to be declared
    // first and outlive the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ArchiveListing listing;
    const bool ok = ReadArchiveDirectory(buffer, listing);
    if (out) *out = listing;
    return ok;
}

} // namespace

TEST(InstallerListing, BothListsSortedWithTheCommentShownWhenAsked) {
    ExtractionRun x;
    x.fromTree({{"b.txt", "bb"},
                {"A.txt", "a"},
                {"sub/", {}, 0755},
                {"sub/c.txt", "ccc"},
                {"a.txt", "aa"}});
    ASSERT_TRUE(x.list());
    // Plain byte order would give this same sequence; the case-blind part of the ordering is
    // pinned by FileListSortsAndDropsWrittenRowsAtOnce.
    const QStringList sorted{"A.txt", "a.txt", "b.txt", "sub/", "sub/c.txt"};
    EXPECT_EQ(x.plain.names(), sorted);
    EXPECT_EQ(x.selectable.names(), sorted);
    // 2 + 1 + 3 + 2 bytes from the four files; the folder entry adds nothing.
    EXPECT_EQ(x.run.archive.totalBytes, 8u);
    EXPECT_TRUE(x.boxes.shown.isEmpty());

    ExtractionRun commented;
    ZipMaker zip;
    zip.members = {member("one")};
    zip.comment = "Read this first";
    commented.fromZip(zip);
    // Must be set before list(), since the comment box is shown during the listing.
    commented.run.options.ShowZipComment = true;
    ASSERT_TRUE(commented.list());
    ASSERT_EQ(commented.boxes.shown.size(), 1);
    EXPECT_EQ(commented.boxes.shown[0].text, "Read this first");
    EXPECT_EQ(commented.boxes.shown[0].caption, "Extraction Test");
    EXPECT_EQ(commented.boxes.shown[0].style, mb::Ok | mb::IconInformation);
    EXPECT_EQ(commented.run.archive.comment, "Read this first");
}

TEST(InstallerListing, SizesPastFourGibibytesInSum) {
    ZipMaker zip;
    zip.members = {member("big1"), member("big2"), member("huge")};
    // Only the headers claim these sizes; the bodies are one byte each. 3 GiB still fits a 32-bit
    // size field, so the first two members need no Zip64 field, yet their sum of 6 GiB already
    // passes 32 bits.
    zip.members[0].declaredSize = 3ull << 30;
    zip.members[1].declaredSize = 3ull << 30;
    zip.members[2].declaredSize = 5ull << 30;
    // 5 GiB does not fit the 32-bit field, so this size has to travel in the Zip64 extra field.
    zip.members[2].zip64Sizes = true;
    ArchiveListing listing;
    ASSERT_TRUE(lists(zip.bytes(0), &listing));
    EXPECT_EQ(listing.entries[2].uncompressedSize, 5ull << 30);
    // 3 + 3 + 5 GiB. A total kept in 32 bits would wrap to 3 GiB.
    EXPECT_EQ(listing.totalBytes, 11ull << 30);
}

TEST(InstallerListing, NamesInTheirThreeEncodings) {
    ZipMaker zip;
    zip.members = {member("utf8-\xc3\xa9"), member("ntfs-\x80\xe9"), member("ntfs50-\x80"),
                   member("dos-\x80\x82")};
    // Bit 11 of the general-purpose flags declares the name to be UTF-8.
    zip.members[0].flags = 1 << 11;
    // The high byte is the host system, 11 for NTFS, and the low byte is the zip version times
    // ten. Version 20 selects Windows-1252, where 0x80 is the euro sign; version 50 on the next
    // member selects the DOS code page, where 0x80 is a capital C with cedilla.
    zip.members[1].versionMadeBy = (11 << 8) | 20;
    zip.members[2].versionMadeBy = (11 << 8) | 50;
    zip.members[3].versionMadeBy = 20;
    ArchiveListing listing;
    ASSERT_TRUE(lists(zip.bytes(0), &listing));
    // entries keeps the directory's order, unlike the sorted list models, so each index matches
    // the member set up above.
    EXPECT_EQ(listing.entries[0].name, QString::fromUtf8("utf8-\xc3\xa9"));
    EXPECT_EQ(listing.entries[1].name, QString::fromUtf8("ntfs-\xe2\x82\xac\xc3\xa9"));
    EXPECT_EQ(listing.entries[2].name, QString::fromUtf8("ntfs50-\xc3\x87"));
    EXPECT_EQ(listing.entries[3].name, QString::fromUtf8("dos-\xc3\x87\xc3\xa9"));
}

TEST(InstallerListing, DamagedDirectoriesFailTheListing) {
    ZipMaker good;
    good.members = {member("a"), member("b")};
    // Proves the undamaged archive lists, so that each failure below comes from its own change.
    ASSERT_TRUE(lists(good.bytes(0)));
    const QByteArray bytes = good.bytes(0);

    // Works on a fresh copy of the good archive each time, so the damages do not add up.
    auto with = [&](auto change) {
        ZipMaker zip = good;
        change(zip);
        return zip.bytes(0);
    };
    // An end record without a comment is 22 bytes, so cutting 22 removes it whole and cutting 1
    // leaves it truncated. A count of 0xfffe is still an ordinary number, while 0xffff is the
    // marker that refers the reader to a Zip64 record.
    struct Case {
        const char* what;
        QByteArray archive;
    } cases[] = {
        {"no end record", bytes.left(bytes.size() - 22)},
        {"end record cut", bytes.left(bytes.size() - 1)},
        {"comment past the end", with([](ZipMaker& z) { z.declaredCommentLength = 10; })},
        {"directory past the end",
         with([](ZipMaker& z) { z.declaredDirectoryOffset = 0x7fffff00; })},
        {"more entries than the directory holds", with([](ZipMaker& z) { z.declaredEntries = 3; })},
        {"far more entries", with([](ZipMaker& z) { z.declaredEntries = 0xfffe; })},
        {"name over 515 bytes",
         with([](ZipMaker& z) { z.members.push_back(member(QByteArray(516, 'n'))); })},
        {"another disk", with([](ZipMaker& z) { z.directoryDisk = 1; })},
        {"Zip64 count without its record", with([](ZipMaker& z) { z.declaredEntries = 0xffff; })},
        {"Zip64 size without its field", with([](ZipMaker& z) { z.members[0].zip64Sizes = true; })},
        {"empty file", QByteArray()},
    };
    // Both sizes point to the Zip64 field, which holds only one of them.
    QByteArray shortField = with([](ZipMaker& z) { z.members[0].zip64Sizes = true; });
    const qsizetype central = shortField.indexOf("PK\x01\x02");
    // Skips the 46 fixed bytes of the first central header, the one-byte name "a" and the two-byte
    // field id to reach the field's length. A length of 8 leaves room for a single 64-bit value.
    qToLittleEndian<quint16>(8, shortField.data() + central + 46 + 1 + 2);
    // Index 9 is the "Zip64 size without its field" case, whose archive is replaced here. Adding a
    // case above it shifts the index.
    cases[9].archive = shortField;
    for (const Case& c : cases)
        EXPECT_FALSE(lists(c.archive)) << c.what;
    // A name of exactly 515 bytes is fine.
    EXPECT_TRUE(
        lists(with([](ZipMaker& z) { z.members.push_back(member(QByteArray(515, 'n'))); })));
}

TEST(InstallerListing, FailedListingOfAPackage) {
    ExtractionRun x;
    ZipMaker zip;
    zip.members = {member("a")};
    // The directory holds one entry but claims two. The plain list must stay empty after the
    // failure, not show the one entry that could be read.
    zip.declaredEntries = 2;
    x.fromZip(zip);
    EXPECT_FALSE(x.list());
    EXPECT_EQ(x.plain.rowCount(), 0);
    x.package = x.temp.file("missing.bin");
    EXPECT_FALSE(x.list());
    // Neither failure opens a box; list() reports through its return value alone.
    EXPECT_TRUE(x.boxes.shown.isEmpty());
}

TEST(InstallerListing, FileListSortsAndDropsWrittenRowsAtOnce) {
    FileListModel list;
    for (const char* name : {"readme.txt", "Readme", "data/x"})
        list.add(QString::fromLatin1(name));
    // Byte order would put "Readme" first, as 'R' sorts before 'd'; this order needs a comparison
    // that ignores case.
    EXPECT_EQ(list.names(), (QStringList{"data/x", "Readme", "readme.txt"}));
    FileListModel bulk;
    bulk.setNames({"readme.txt", "Readme", "data/x"});
    // Adding names one by one and setting them in bulk must end in the same order.
    EXPECT_EQ(bulk.names(), list.names());
    EXPECT_FALSE(list.anySelected());
    list.setSelected(2, true);
    EXPECT_TRUE(list.isSelected(2));
    // One flag per row, and rows past the end of the flags stay. Row 1, "Readme", goes, and the
    // selected "readme.txt" moves from row 2 to row 1 with its selection.
    list.removeRows({false, true});
    EXPECT_EQ(list.names(), (QStringList{"data/x", "readme.txt"}));
    EXPECT_TRUE(list.isSelected(1));
    EXPECT_FALSE(list.isSelected(0));
}
