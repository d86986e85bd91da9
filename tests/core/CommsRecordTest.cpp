/*
 * Checks how a mailbox's connection record is stored as one comma-separated line, read back and
 * replaced on disk. Paths are built from a profile folder and a mailbox name, and a name that is
 * not usable as a folder gives an empty path, which the reader and the writer both refuse. Commas
 * and line breaks inside a value are escaped, so the position of a field alone tells its meaning.
 * The last tests look at the file itself: its old content after a failed write, and its
 * permissions.
 */
#include "core/CommsRecord.h"
#include "core/MailboxFilePaths.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace core;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

// The record's fields in file order, unescaped, for comparing a whole record at once.
QStringList fieldsOf(const CommsRecord& r) {
    // The order must match the stored line, since the tests compare these lists position by
    // position.
    return {r.PopServer,       r.UserName,  r.Password,    r.SmtpServer,       r.LeaveOnServer,
            r.PopPort,         r.SmtpPort,  r.Apop,        r.RememberPassword, r.SmtpAuth,
            r.SmtpUsePopLogon, r.SmtpLogin, r.SmtpPassword};
}

} // namespace

TEST(CommsRecord, ReadsTheFieldsThatArePresentAndDefaultsTheRest) {
    // Missing fields get defaults: 0 for leaving mail on the server, ports 110 and 25, 1 for
    // remembering the password. A field that is present but empty stays empty. fieldCount tells
    // how many were found, 2 for "p,u", and stops at 13 even when the line goes on.
    const struct {
        const char* name;
        QByteArray file;
        int fieldCount;
        QStringList fields;
    } cases[] = {
        {"the account wizard's 9 fields",
         "pop.x.org,ann,se%2Ccret,smtp.x.org,1,995,25,1,0\r\n",
         9,
         {"pop.x.org", "ann", "se,cret", "smtp.x.org", "1", "995", "25", "1", "0", "0", "", "",
          ""}},
        {"a full record",
         "p,u,,s,0,110,587,0,1,1,False,sm%2Cuser,pw%0D%0A\r\n",
         13,
         {"p", "u", "", "s", "0", "110", "587", "0", "1", "1", "False", "sm,user", "pw\r\n"}},
        {"fields after the 13th",
         "p,u,w,s,0,110,25,0,1,0,,l,q,extra,more\r\n",
         13,
         {"p", "u", "w", "s", "0", "110", "25", "0", "1", "0", "", "l", "q"}},
        {"server and user only",
         "p,u",
         2,
         {"p", "u", "", "", "0", "110", "25", "0", "1", "0", "", "", ""}},
        {"an empty file", "", 0, {"", "", "", "", "0", "110", "25", "0", "1", "0", "", "", ""}},
        {"only the first line counts",
         "p,u,w\r\nq,v,x,t,1\r\n",
         3,
         {"p", "u", "w", "", "0", "110", "25", "0", "1", "0", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::optional<CommsRecord> record = ReadCommsRecord(dir.write("comms.mhd", c.file));
        // The record is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(record);
        EXPECT_EQ(record->fieldCount, c.fieldCount);
        EXPECT_EQ(fieldsOf(*record), c.fields);
    }
}

TEST(CommsRecord, MissingFileOrUnsafeMailboxGivesNoRecord) {
    TempFolder dir;
    EXPECT_EQ(ReadCommsRecord(dir.file("comms.mhd")), std::nullopt);
    EXPECT_EQ(ReadCommsRecord(QString()), std::nullopt);
    // These names are empty, point to the folder itself or its parent, or contain a separator or a
    // line break. The empty path they give makes the write fail, and the folder is still empty
    // after all six.
    for (const QString& bad : {QString(), QString("."), QString(".."), QString("a/b"),
                               QString("..\\up"), QString("a\nb")}) {
        EXPECT_TRUE(CommsRecordPath(dir.path(), bad).isEmpty()) << bad.toStdString();
        EXPECT_FALSE(WriteCommsRecord(CommsRecordPath(dir.path(), bad), CommsRecord()));
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(CommsRecord, PathsOfAMailboxsFiles) {
    EXPECT_EQ(CommsRecordPath("/p/Default", "ann@x.org (1)"), "/p/Default/ann@x.org (1)/comms.mhd");
    EXPECT_EQ(CommsRecordPath("/p/Default/", "ann@x.org"), "/p/Default/ann@x.org/comms.mhd");
    // The option and schedule files lie beside the mailbox's folder, with the suffix added to its
    // name, while comms.mhd lies inside it. A trailing slash on the profile folder is not doubled.
    EXPECT_EQ(MailboxOptionsPath("/p/Default", "ann@x.org"), "/p/Default/ann@x.orgADV.prf");
    EXPECT_EQ(MailboxSchedulePath("/p/Default/", "ann@x.org"), "/p/Default/ann@x.orgADV2.csv");
    EXPECT_TRUE(MailboxOptionsPath("/p", "..").isEmpty());
    EXPECT_TRUE(MailboxSchedulePath("/p", "a/b").isEmpty());
}

TEST(CommsRecord, WritesAllThirteenFieldsOrTheWizardsNine) {
    TempFolder dir;
    const QString path = dir.file("comms.mhd");
    ASSERT_TRUE(WriteCommsRecord(path, CommsRecord()));
    // A record with nothing set still writes all 13 fields, that is 12 commas, with the defaults
    // spelled out.
    EXPECT_EQ(dir.read("comms.mhd"), ",,,,0,110,25,0,1,0,,,\r\n");

    CommsRecord r;
    r.PopServer = "pop.x.org";
    r.UserName = "ann";
    r.Password = "a,b\r\nc";
    r.SmtpServer = "smtp.x.org";
    r.LeaveOnServer = "1";
    r.Apop = "1";
    r.SmtpLogin = "l,1";
    r.SmtpPassword = "p%2Cq"; // "%" is not escaped: the sequence comes back as a comma
    // Nine fields end with RememberPassword, so the SMTP login and password set above do not reach
    // the file.
    ASSERT_TRUE(WriteCommsRecord(path, r, kWizardCommsRecordFields));
    EXPECT_EQ(dir.read("comms.mhd"), "pop.x.org,ann,a%2Cb%0D%0Ac,smtp.x.org,1,110,25,1,1\r\n");

    ASSERT_TRUE(WriteCommsRecord(path, r));
    const std::optional<CommsRecord> back = ReadCommsRecord(path);
    ASSERT_TRUE(back);
    // The expected value is adjusted to what reading gives: the "%2C" in the password was written
    // unchanged and decoded to a comma.
    r.SmtpPassword = "p,q";
    EXPECT_EQ(fieldsOf(*back), fieldsOf(r));
    EXPECT_EQ(back->fieldCount, kCommsRecordFields);
}

TEST(CommsRecord, ATypedCommaInANumberDoesNotShiftTheFields) {
    TempFolder dir;
    const QString path = dir.file("comms.mhd");
    CommsRecord r;
    // Unescaped, this would split in two: PopPort would read "1", and "100" would land in
    // SmtpPort.
    r.PopPort = "1,100";
    r.SmtpAuth = "1";
    ASSERT_TRUE(WriteCommsRecord(path, r));
    const std::optional<CommsRecord> back = ReadCommsRecord(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PopPort, "1,100");
    EXPECT_EQ(back->SmtpAuth, "1");
    EXPECT_EQ(back->fieldCount, kCommsRecordFields);
}

TEST(CommsRecord, AFailedWriteKeepsTheOldRecord) {
    TempFolder dir;
    const QString path = dir.write("comms.mhd", "old,user\r\n");
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> use(fs);
    // Letting just the rename fail stops the save at the step that puts the new content in place.
    // The old line must be untouched then, and the caller must be told by false.
    fs.failOn(FsOp::Rename);
    EXPECT_FALSE(WriteCommsRecord(path, CommsRecord()));
    EXPECT_EQ(dir.read("comms.mhd"), "old,user\r\n");
}

TEST(CommsRecord, ANewRecordIsPrivateAndARewriteKeepsTheModeItHas) {
    TempFolder dir;
    const QString path = dir.file("comms.mhd");
    ASSERT_TRUE(WriteCommsRecord(path, CommsRecord(), kWizardCommsRecordFields));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask removes the file type, which st_mode also holds, and leaves the permission bits.
    // 0600 lets only the owner read and write the file, which can hold passwords.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A mode its owner chose stays through the next save.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteCommsRecord(path, CommsRecord()));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
