// Encrypted members of an archive made by "zip -P" and appended to a package: the stored
// password, /p, the password dialog's three tries, Skip and Cancel all.
#include "installer/ExtractionDialogs.h"
#include "installer/Pkware.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/support/QtPrint.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;

namespace {

// a.txt comes first, and the prompt lists and scripted answers below rely on that order.
const std::vector<TreeFile> kFiles = {{"a.txt", "alpha contents"}, {"b.txt", "beta contents"}};

PasswordAnswer typed(const QString& text) {
    return {PasswordAnswer::Ok, text};
}

// Where the member's data (its encryption header first) starts in the package.
qsizetype dataOffset(const QByteArray& package, const ZipEntry& entry) {
    // The offset is used directly as an index into the whole package, installer image included.
    const qsizetype at = qsizetype(entry.localHeaderOffset);
    // The lengths are little-endian 16-bit values in the 30-byte local header, whose extra field
    // may differ in length from the directory's. The casts stop bytes of 0x80 and above from
    // turning negative. With a 5-byte name and a 28-byte extra field, the data starts at at + 63.
    const int nameLength = uint8_t(package.at(at + 26)) | uint8_t(package.at(at + 27)) << 8;
    const int extraLength = uint8_t(package.at(at + 28)) | uint8_t(package.at(at + 29)) << 8;
    return at + 30 + nameLength + extraLength;
}

// Both members are encrypted with the one password, and the archive is already listed when the
// constructor returns. The second argument passes further zip options, such as "-0" to store
// without compressing.
struct Encrypted : ExtractionRun {
    explicit Encrypted(const QString& password, const QStringList& more = {}) {
        fromZipTool(kFiles, QStringList{"-P", password} + more);
        // EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(list());
    }
};

} // namespace

TEST(InstallerPassword, StockPasswordExtractsSilently) {
    // No password is set and no answer is scripted, so the one the run starts with has to open
    // both members.
    Encrypted x("STOCK-PW");
    EXPECT_EQ(x.extract(), result::Ok);
    EXPECT_EQ(x.out("a.txt"), "alpha contents");
    EXPECT_EQ(x.out("b.txt"), "beta contents");
    EXPECT_TRUE(x.dialogs.passwordPrompts.isEmpty());
}

TEST(InstallerPassword, CommandLinePasswordReplacesTheStockOne) {
    Encrypted x("from-switch");
    // Set after the constructor has listed the archive: names are readable without a password, and
    // only the extraction needs it.
    x.run.password = "from-switch";
    EXPECT_EQ(x.extract(), result::Ok);
    EXPECT_EQ(x.out("b.txt"), "beta contents");
    EXPECT_TRUE(x.dialogs.passwordPrompts.isEmpty());
}

TEST(InstallerPassword, TypedPasswordServesTheLaterMembers) {
    Encrypted x("typed");
    x.dialogs.passwordAnswers = {typed("wrong"), typed("typed")};
    EXPECT_EQ(x.extract(), result::Ok);
    // The wrong and the right try are both for a.txt. b.txt never prompts, because the accepted
    // password is kept.
    EXPECT_EQ(x.dialogs.passwordPrompts, (QStringList{"a.txt", "a.txt"}));
    EXPECT_EQ(x.out("a.txt"), "alpha contents");
    EXPECT_EQ(x.out("b.txt"), "beta contents");
}

TEST(InstallerPassword, ThreeWrongTriesSkipTheMember) {
    Encrypted x("secret");
    // Three tries for each of two members; giving up on a.txt still leaves b.txt its own three.
    // With no member decrypted the result is BadPassword, not Warning.
    x.dialogs.passwordAnswers = {typed("1"), typed("2"), typed("3"),
                                 typed("4"), typed("5"), typed("6")};
    EXPECT_EQ(x.extract(), result::BadPassword);
    EXPECT_EQ(x.dialogs.passwordPrompts,
              (QStringList{"a.txt", "a.txt", "a.txt", "b.txt", "b.txt", "b.txt"}));
    EXPECT_FALSE(QFile::exists(x.destination + "/a.txt"));
    EXPECT_TRUE(x.leftovers().isEmpty());
}

TEST(InstallerPassword, SkipAndCancelAll) {
    Encrypted skip("secret");
    skip.dialogs.passwordAnswers = {{PasswordAnswer::Skip, {}}, typed("secret")};
    EXPECT_EQ(skip.extract(), result::Warning); // one member decrypted, one skipped
    EXPECT_FALSE(QFile::exists(skip.destination + "/a.txt"));
    EXPECT_EQ(skip.out("b.txt"), "beta contents");
    // The written member leaves the selectable list, while the skipped one stays.
    EXPECT_EQ(skip.selectable.names(), QStringList{"a.txt"});

    Encrypted cancel("secret");
    // The second answer is correct but must go unused: after CancelAll, b.txt is not even asked
    // for.
    cancel.dialogs.passwordAnswers = {{PasswordAnswer::CancelAll, {}}, typed("secret")};
    EXPECT_EQ(cancel.extract(), result::BadPassword);
    EXPECT_EQ(cancel.dialogs.passwordPrompts, QStringList{"a.txt"});
    EXPECT_FALSE(QFile::exists(cancel.destination + "/b.txt"));
}

TEST(InstallerPassword, StoredMembersAndPlainOnesBeside) {
    // Stored members have no compressed stream to check, so only the CRC can confirm the decrypted
    // bytes.
    Encrypted x("secret", {"-0"});
    x.dialogs.passwordAnswers = {typed("secret")};
    EXPECT_EQ(x.extract(), result::Ok);
    EXPECT_EQ(x.out("a.txt"), "alpha contents");
    EXPECT_EQ(x.dialogs.passwordPrompts.size(), 1);
}

TEST(InstallerPassword, WrongPasswordThatPassesTheCheckByteIsRefused) {
    Encrypted x("secret", {"-0"});
    const ZipEntry& entry = x.run.archive.entries[0];
    const QByteArray bytes = testing_support::readBytes(x.package);
    // The encryption header is 12 bytes, and a password is first judged by a single check byte in
    // it.
    const QByteArray header = bytes.mid(dataOffset(bytes, entry), 12);
    const uint8_t expected = checkByte(entry.flags, entry.dosTime, entry.crc);
    QString impostor;
    // About one wrong password in 256 passes a one-byte check, so a match normally turns up within
    // a few hundred guesses.
    for (int i = 0; i < 100000 && impostor.isEmpty(); ++i) {
        const QString candidate = "guess" + QString::number(i);
        if (candidate != "secret" && passesCheckByte(candidate.toUtf8(), header, expected))
            impostor = candidate;
    }
    ASSERT_FALSE(impostor.isEmpty());
    // The same impostor is offered as the run's password and as a typed answer. It passes the
    // check byte, so the refusal has to come from the decrypted contents.
    x.dialogs.passwordAnswers = {typed(impostor), {PasswordAnswer::Skip, {}}};
    x.run.password = impostor;
    EXPECT_NE(x.extract(), result::Ok);
    EXPECT_FALSE(QFile::exists(x.destination + "/" + entry.name));
    EXPECT_TRUE(x.leftovers().isEmpty());
}

TEST(InstallerPassword, FlippedByteInAnEncryptedMemberIsNeverWritten) {
    // Covers stored data, where only the CRC can notice the change, and deflated data, where
    // decompression may fail first.
    for (const QString& method : {QString("-0"), QString("-6")}) {
        Encrypted x("STOCK-PW", {method});
        const ZipEntry& entry = x.run.archive.entries[0];
        QFile file(x.package);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Past the 12-byte header, to the third byte of the contents. The header stays intact, so
        // the check byte still passes.
        const qint64 at = dataOffset(testing_support::readBytes(x.package), entry) + 12 + 2;
        file.seek(at);
        const char byte = file.read(1)[0];
        // Reading moved the position on by one, so it is set back to overwrite the same byte.
        file.seek(at);
        file.write(QByteArray(1, char(byte ^ 0x01)));
        // Closing flushes the change to disk before the extraction opens the package.
        file.close();
        // The right password no longer gives the right CRC: it counts as wrong.
        x.dialogs.passwordAnswers = {{PasswordAnswer::Skip, {}}};
        EXPECT_EQ(x.extract(), result::Warning) << qPrintable(method);
        EXPECT_EQ(x.dialogs.passwordPrompts, QStringList{"a.txt"});
        EXPECT_FALSE(QFile::exists(x.destination + "/a.txt")) << qPrintable(method);
        EXPECT_EQ(x.out("b.txt"), "beta contents");
        EXPECT_TRUE(x.leftovers().isEmpty());
    }
}

TEST(InstallerPassword, KeysMatchTheFormat) {
    // Encrypting then decrypting with the same password gives the bytes back; another
    // password does not.
    QByteArray data("twelve bytes and some more");
    const QByteArray original = data;
    // The keys change with every byte processed, so each pass needs a fresh PkwareKeys; one
    // already used could not decrypt from the start.
    PkwareKeys("pw").encrypt(data.data(), data.size());
    EXPECT_NE(data, original);
    // Decrypting works in place, so the wrong password gets a copy and data stays encrypted for
    // the right one.
    QByteArray wrong = data;
    PkwareKeys("px").decrypt(wrong.data(), wrong.size());
    EXPECT_NE(wrong, original);
    PkwareKeys("pw").decrypt(data.data(), data.size());
    EXPECT_EQ(data, original);
    // With flag bit 3 set (value 8) the check byte is the high byte of the DOS time, 0xab of
    // 0xab12. Without it, it is the top byte of the CRC, 0x11 of 0x11223344.
    EXPECT_EQ(checkByte(8, 0xab12, 0x11223344), 0xab);
    EXPECT_EQ(checkByte(0, 0xab12, 0x11223344), 0x11);
}
