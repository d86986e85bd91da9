// Faults a package author or a script meets: lost or misplaced members, refusals without a
// name, overlapping entries, names from Unix zip tools, modes, paths and the builder's input.
#include "installer/DesktopEntry.h"
#include "installer/InstallLog.h"
#include "installer/LittleEndian.h"
#include "installer/ResultMessages.h"
#include "installer/TextStrings.h"
#include "installer/builder/PackageBuilder.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtPrint.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace installer;
using namespace installer_testing;
using testing_support::ChildProcess;
using testing_support::TempFolder;

namespace {

// Does not follow links, and gives 0 for a path that is not there, so a missing file fails a mode
// check instead of passing it.
int modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 07777);
}

// Hidden files are included so that a temporary file left behind shows up, and sorting by name
// makes the list comparable. A folder that does not exist gives an empty list, which the tests use
// for "nothing was written".
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The mode includes the file type: 0100644 is a regular file, 0x81a4, and shifted it fills the
// upper half of the attributes as 0x81a40000. Tests pass 0120777 to get a symbolic link.
ZipMember stored(const QByteArray& name, const QByteArray& data, uint32_t mode = 0100644) {
    ZipMember m;
    m.name = name;
    m.data = data;
    m.externalAttributes = mode << 16;
    return m;
}

// The member with a size its data does not have.
ZipMember damaged(ZipMember m) {
    // One byte too many: data "1" is declared as 2 bytes. The directory still reads well, so the
    // fault appears only when the member is extracted. The member is a copy, and the caller's own
    // is not changed.
    m.declaredSize = m.data.size() + 1;
    return m;
}

// Sets the umask for one test and puts the old one back.
struct Umask {
    // The umask belongs to the whole process, and umask() gives back the old one as it sets the
    // new. Restoring it in the destructor also covers a test that leaves early at a failed ASSERT.
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

// A path of `bytes` bytes: one-letter folders down to a file.
QByteArray longPath(int bytes) {
    // Repeats more than enough, then cuts to leave room for the last letter. For 5 bytes:
    // "d/d/d/d/d/" is cut to "d/d/" and becomes "d/d/f". An even length cuts after a letter, so 6
    // bytes give "d/d/df", whose file is "df".
    QByteArray path = QByteArray("d/").repeated(bytes);
    path.truncate(bytes - 1);
    return path + 'f';
}

// The archive of `zip` (one member) ending in a Zip64 end record that places the directory at
// `offset`.
QByteArray withZip64End(const ZipMaker& zip, int64_t base, uint64_t offset) {
    QByteArray bytes = zip.bytes(base);
    // 22 bytes is the length of an end record without a comment, so `zip` must not have one.
    bytes.chop(22); // the classic end record
    // A directory entry has 46 fixed bytes and then the name: 51 for "a.txt". This holds for one
    // member without extra fields or comment.
    const uint64_t central = 46 + uint64_t(zip.members[0].name.size());
    // Taken after the cut and before anything is added, so it is the position where the Zip64
    // record will start, counted from the start of the file as `base` is.
    const uint64_t record = uint64_t(base + bytes.size());
    struct Field {
        uint64_t value;
        int width;
    };
    // Appends a signature of four bytes and then each value in little-endian order at its own
    // width, so the lists below read like the layout of the records.
    const auto put = [&bytes](const char* signature, std::initializer_list<Field> fields) {
        bytes += QByteArray(signature, 4);
        for (const Field& f : fields)
            installer::appendLittleEndian(bytes, f.value, f.width);
    };
    // Size, versions, disks, entries on the disk and in all, directory size and offset.
    put("PK\x06\x06",
        {{44, 8}, {45, 2}, {45, 2}, {0, 4}, {0, 4}, {1, 8}, {1, 8}, {central, 8}, {offset, 8}});
    // The locator leads a reader to the record: its disk, its position and the number of disks.
    // The first value of the record, 44, counts the bytes after itself: 2 + 2 + 4 + 4 and four
    // times 8.
    put("PK\x06\x07", {{0, 4}, {record, 8}, {1, 4}});
    // The classic record still has to close the file. Its counts, size and offset are filled with
    // ones, the sign that the real values stand in the Zip64 record.
    put("PK\x05\x06", {{0, 4}, {0xffff, 2}, {0xffff, 2}, {0xffffffff, 4}, {0xffffffff, 4}, {0, 2}});
    return bytes;
}

// Makes a folder current for one test and goes back.
struct CurrentFolder {
    // The old folder is read in the initializer, before the body changes it. The current folder is
    // shared by the whole process, so a test that did not go back would change relative paths in
    // later ones.
    explicit CurrentFolder(const QString& folder) : old(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(old); }
    QString old;
};

} // namespace

TEST(InstallerHardening, ChosenRowsAreMatchedByTheirExactName) {
    const std::vector<TreeFile> tree = {{"a", "plain"}, {"a.txt", "lower"}, {"A.txt", "upper"}};
    // "a" is the beginning of "a.txt", and "A.txt" differs from it in case alone, so matching by
    // prefix or without regard to case would write more than the one chosen.
    for (const QString chosen : {"a", "a.txt", "A.txt"}) {
        ExtractionRun x;
        x.fromTree(tree);
        x.run.options.SelectableFileList = true;
        ASSERT_TRUE(x.list());
        for (int row = 0; row < x.selectable.rowCount(); ++row)
            x.selectable.setSelected(row, x.selectable.name(row) == chosen);
        EXPECT_EQ(x.extract(), result::Ok) << chosen.toStdString();
        EXPECT_EQ(filesIn(x.destination), QStringList{chosen}) << chosen.toStdString();
        // The list keeps what was not written, for the failure view.
        QStringList left = x.selectable.names();
        // Three members less the one written. If a wrong row were taken out, the count could still
        // be right, so the name is checked as well.
        EXPECT_EQ(left.size(), 2) << chosen.toStdString();
        EXPECT_FALSE(left.contains(chosen)) << chosen.toStdString();
    }
}

TEST(InstallerHardening, LinksAreRefusedWithTheirNameByBuilderAndInstaller) {
    TempFolder temp;
    const QString source = writeTree(temp, "src", {{"real.txt", "r"}});
    // The link points to a file beside it in the same folder; the builder refuses it all the same,
    // so it is the kind of entry that counts and not where it leads.
    ASSERT_TRUE(QFile::link("real.txt", source + "/alias.txt"));
    PackageSpec spec;
    spec.imagePath = INSTALLER_BINARY;
    spec.folder = source;
    spec.outputPath = temp.file("pkg.bin");
    EXPECT_TRUE(buildPackage(spec).contains("alias.txt"));
    EXPECT_FALSE(QFileInfo::exists(spec.outputPath));
    // The source folder is left out by the filter, so the list is empty unless the refused build
    // left an output or a hidden temporary file.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A link member from another tool: refused, named, also when nobody watches the run.
    ExtractionRun x;
    ZipMaker zip;
    zip.members = {stored("kept.txt", "k"), stored("link", "/etc/passwd", 0120777)};
    x.fromZip(zip);
    ASSERT_TRUE(x.list());
    // With AutoExtract nobody sees the list of what was left out, so the box checked below has to
    // name the member by itself.
    x.run.options.AutoExtract = true;
    EXPECT_EQ(x.extract(), result::Warning);
    EXPECT_EQ(x.out("kept.txt"), "k");
    EXPECT_FALSE(QFileInfo(x.destination + "/link").exists());
    EXPECT_EQ(x.selectable.names(), QStringList{"link"});
    // Returns false for a warning, and still shows one box that starts with the member's name and
    // the cause.
    EXPECT_FALSE(ShowExtractionResult(x.run, result::Warning, nullptr));
    ASSERT_EQ(x.boxes.shown.size(), 1);
    EXPECT_TRUE(x.boxes.shown[0].text.startsWith("link: a symbolic link"))
        << (x.boxes.shown[0].text).toStdString();
}

TEST(InstallerHardening, OverlappingEntriesAreRefusedBeforeAnyWrite) {
    ExtractionRun x;
    ZipMaker zip;
    zip.members = {stored("one.bin", QByteArray(1000, 'o')), stored("two.bin", {})};
    // The second entry points at the data of the first and claims its 1000 bytes, so the same
    // bytes would be written twice. Chains of such entries let a small archive unpack to a huge
    // size.
    zip.members[1].sharesDataOf = 0;
    zip.members[1].declaredSize = 1000;
    x.fromZip(zip);
    EXPECT_FALSE(x.list());
    EXPECT_EQ(x.run.archive.problem, "one.bin and two.bin share their data");
    // The listing refuses the package, so not even the destination is made.
    EXPECT_FALSE(QFileInfo::exists(x.destination));

    // Entries reaching back into the blocks before the archive.
    ZipMaker single;
    single.members = {stored("a.txt", "a")};
    // The archive is built for a start at 100, so its offsets count from the start of the buffer
    // and the header of a.txt stands at exactly 100.
    QByteArray bytes = QByteArray(100, 'c') + single.bytes(100);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ArchiveListing listing;
    QString problem;
    // The limit is the first byte that entries may use. At 100 the header just fits; at 101 it
    // starts one byte too early and is refused with its name.
    EXPECT_TRUE(ReadArchiveDirectory(buffer, listing, 100, &problem));
    EXPECT_FALSE(ReadArchiveDirectory(buffer, listing, 101, &problem));
    EXPECT_EQ(problem, "a.txt: its data overlaps the installer's configuration");
}

TEST(InstallerHardening, NamesFromUnixZipToolsAreReadAsUtf8) {
    const QByteArray utf8 = "caf\xc3\xa9.txt";
    // The upper byte of `madeBy` is the system, 3 for Unix and 0 for DOS; the lower one is the zip
    // format level. The bytes c3 a9 are "é" in UTF-8, but two characters in code page 437, "├⌐",
    // so the system decides. A lone 0x82 is not valid UTF-8, so even a Unix name falls back to the
    // code page, where it is "é".
    struct Case {
        QByteArray name;
        uint16_t madeBy;
        QString expected;
    } cases[] = {
        {utf8, (3 << 8) | 30, QString::fromUtf8(utf8)},                     // Unix, no flag
        {utf8, (0 << 8) | 20, QString::fromUtf8("caf\u251c\u2310.txt")},    // DOS: code page 437
        {"caf\x82.txt", (3 << 8) | 30, QString::fromUtf8("caf\u00e9.txt")}, // not UTF-8
    };
    for (const Case& c : cases) {
        ExtractionRun x;
        ZipMaker zip;
        zip.members = {stored(c.name, "n")};
        zip.members[0].versionMadeBy = c.madeBy;
        x.fromZip(zip);
        ASSERT_TRUE(x.list());
        EXPECT_EQ(x.run.archive.entries[0].name, c.expected);
        EXPECT_EQ(x.extract(), result::Ok);
        EXPECT_EQ(x.out(c.expected), "n") << (c.expected).toStdString();
    }
}

TEST(InstallerHardening, ModesAreGivenUnderTheUmask) {
    // Set before the extraction, since the umask counts at the moment the modes are given. 0777
    // without 022 is 0755; 0600 has no bits in 022 and stays as it is.
    Umask mask(022);
    ExtractionRun x;
    x.fromTree({{"open/", {}, 0777}, {"open/tool", "t", 0777}, {"private", "p", 0600}});
    ASSERT_TRUE(x.list());
    EXPECT_EQ(x.extract(), result::Ok);
    EXPECT_EQ(modeOf(x.destination + "/open"), 0755);
    EXPECT_EQ(modeOf(x.destination + "/open/tool"), 0755);
    EXPECT_EQ(modeOf(x.destination + "/private"), 0600);
}

TEST(InstallerHardening, RelativeFolderGivesFullPathsInTheLog) {
    ExtractionRun x;
    x.fromTree({{"sub/", {}, 0755}, {"sub/f.txt", "f"}});
    ASSERT_TRUE(x.list());
    // Entered after the listing and left at the end of the test. It gives the relative destination
    // below a known folder to start from.
    CurrentFolder current(x.temp.path());
    x.destination = "relative/out";
    EXPECT_EQ(x.extract(), result::Ok);
    const QString full = x.temp.file("relative/out/");
    // The run keeps the full path with a slash at its end, so the log stays true when the program
    // reading it runs in another folder.
    EXPECT_EQ(x.run.extraction.folder, full);
    const QByteArray log = InstallLogBytes(x.run);
    EXPECT_TRUE(log.contains("F+" + full.toUtf8() + "sub/f.txt\r\n")) << log.constData();
    // "relative" did not exist either, so the folder above the destination is logged as created
    // along with the rest.
    EXPECT_TRUE(log.contains("D+" + x.temp.file("relative").toUtf8() + "\r\n")) << log.constData();
    // A path logged as it was typed would follow its plus sign directly, as "F+relative" or
    // "D+relative".
    EXPECT_FALSE(log.contains("+relative")) << log.constData();
}

TEST(InstallerHardening, NamedLinkedFolderIsFollowedAndAPlantedOneRefused) {
    for (const bool named : {true, false}) {
        ExtractionRun x;
        x.fromTree({{"f.txt", "f"}});
        ASSERT_TRUE(x.list());
        QDir().mkpath(x.temp.file("real"));
        // The destination itself is a link to a real folder. The same state on disk is accepted or
        // refused depending on `folderNamed` alone.
        ASSERT_TRUE(QFile::link(x.temp.file("real"), x.destination));
        x.folderNamed = named;
        EXPECT_EQ(x.extract(), named ? result::Ok : result::FolderRefused) << named;
        EXPECT_EQ(QFileInfo::exists(x.temp.file("real/f.txt")), named);
        // The refusal shows one box; following a link in a folder that was named goes without
        // comment.
        EXPECT_EQ(x.boxes.shown.size(), named ? 0 : 1);
    }
}

TEST(InstallerHardening, EachFailedMemberIsNamedWithWhatHappened) {
    // Both rows fail at the same write and differ in the status alone, which chooses the code and
    // the words in the line.
    struct Case {
        const char* what;
        OutputFiles::Status failure;
        int failWrite;
        int code;
        QString line;
    } cases[] = {
        {"full disk", OutputFiles::Status::DiskFull, 1, result::DiskFull,
         "big.bin: the disk is full"},
        {"refused write", OutputFiles::Status::Failed, 1, result::Warning,
         "big.bin: it cannot be written there"},
    };
    for (const Case& c : cases) {
        ExtractionRun x;
        x.fromTree({{"big.bin", QByteArray(300000, 'b')}, {"small.txt", "s"}});
        ASSERT_TRUE(x.list());
        x.output.failWrite = c.failWrite;
        x.output.failure = c.failure;
        EXPECT_EQ(x.extract(), c.code) << c.what;
        // value(0) gives an empty string when no problem was recorded, so the check fails there
        // instead of reading past the end.
        EXPECT_EQ(x.run.extraction.problems.value(0), c.line) << c.what;
        // The causes come first and the general text 41 closes the message.
        EXPECT_EQ(ExtractionResultText(x.run, c.code), (QStringList{c.line, x.run.texts[41]}))
            << c.what;
    }

    // A name the file system cannot hold, with the real error.
    ExtractionRun x;
    // 300 bytes are below the 515 that the installer takes in a directory, so the name passes the
    // listing, but above the 255 that common file systems allow. The error therefore comes from
    // creating the file.
    const QString longName = QString(300, u'n');
    ZipMaker zip;
    zip.members = {stored(longName.toUtf8(), "l"), stored("ok.txt", "o")};
    x.fromZip(zip);
    ASSERT_TRUE(x.list());
    EXPECT_EQ(x.extract(), result::Warning);
    EXPECT_EQ(x.run.extraction.problems,
              QStringList{longName + ": its name is too long for the file system"});
    // One refused name does not end the run: the member after it is still written.
    EXPECT_EQ(x.out("ok.txt"), "o");
}

TEST(InstallerHardening, ExecLinesAreReadByTheDesktopEntryRules) {
    // The space in the path must not split it: it has to arrive as one argument.
    const QString pkg = "/tmp/my pkg.bin";
    // A file code is replaced by the package's path, and a command without one gets the path at
    // its end. The codes %i, %c and %k give nothing: alone they vanish, inside an argument they
    // leave the rest, so "--name=%c" is "--name=". "%%" is a plain percent sign. An unclosed quote
    // or a blank line gives no arguments at all, so nothing is started.
    struct Case {
        QString exec;
        QStringList expected;
    } cases[] = {
        {"file-roller %U", {"file-roller", pkg}},
        {"env X=1 app %U", {"env", "X=1", "app", pkg}},
        {"\"/opt/My Tools/arc\" --open %f", {"/opt/My Tools/arc", "--open", pkg}},
        {"arc %i %c %k --name=%c", {"arc", "--name=", pkg}},
        {"arc", {"arc", pkg}},
        {"arc %F %u", {"arc", pkg}},
        {"arc 100%% \"say \\\"hi\\\"\"", {"arc", "100%", "say \"hi\"", pkg}},
        {"\"unclosed %f", {}},
        {"  ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecArguments(c.exec, pkg), c.expected) << (c.exec).toStdString();

    TempFolder temp;
    // Two layers of escaping meet here. The file holds four backslashes; reading the value as a
    // string halves them to two, and the quoting rules of Exec to one, giving "/opt/a\b/arc". The
    // Exec of the action group comes later in the file and must not replace the main one.
    const QString path = temp.write("arc.desktop", "[Desktop Entry]\nName=Arc\n"
                                                   "Exec=\"/opt/a\\\\\\\\b/arc\" %U\n"
                                                   "[Desktop Action x]\nExec=other\n");
    DesktopEntry entry;
    ASSERT_TRUE(ReadDesktopEntry(path, entry));
    EXPECT_EQ(entry.name, "Arc");
    EXPECT_EQ(ExecArguments(entry.exec, pkg), (QStringList{"/opt/a\\b/arc", pkg}));
}

TEST(InstallerHardening, BuilderRefusesBadArgumentsAndLeavesNoOutput) {
    TempFolder temp;
    writeTree(temp, "src", {{"a.txt", "a"}});
    // The output name is relative, so it lands in the folder that the script enters first.
    const QStringList base = {"--image", INSTALLER_BINARY, "--out", "pkg.bin"};
    // The bad values lie beyond their fields: 0x1ff is 511 and 256 is one too many for a byte. A
    // zip archive stores the length of its comment in 16 bits, so 70000 characters cannot be
    // stated.
    struct Case {
        QStringList arguments;
        QByteArray message; // empty: the build succeeds
    } cases[] = {
        {{"--folder", "src"}, {}},
        {{"--folder", "missing"}, "missing is not a folder"},
        {{"--folder", "src", "--flags-a", "0x1ff"}, "--flags-a 0x1ff: not a number from 0 to 255"},
        {{"--folder", "src", "--flags-b", "256"}, "--flags-b 256: not a number from 0 to 255"},
        {{"--folder", "src", "--style", "banana"}, "--style banana: not a number from 0 to 65535"},
        {{"--folder", "src", "--comment", QString(70000, u'c')},
         "the archive comment is longer than 65535 bytes"},
    };
    for (const Case& c : cases) {
        // Takes away the output of the row before, or the check that a refused build leaves none
        // would look at an old file.
        QFile::remove(temp.file("pkg.bin"));
        // The shell changes folder for the child alone, and this process stays where it is. "$@"
        // passes the arguments on unsplit, and exec makes the exit code that of the builder.
        const QString script =
            QStringLiteral("cd '%1' && exec '%2' \"$@\"").arg(temp.path(), INSTALLER_PACK_BINARY);
        // The word "sh" behind the script becomes $0; without it "--image" would take that place
        // and be missing from "$@".
        const int code = ChildProcess::run(
            "sh", QStringList{"-c", script, "sh"} + base + c.arguments, temp.file("log"));
        const QByteArray log = temp.read("log");
        if (c.message.isEmpty()) {
            EXPECT_EQ(code, 0) << log.constData();
            // The relative folder is packed once, its members at the archive's top.
            const QString out = temp.file("out");
            // An ordinary unzip opens the package too, although the installer's own image stands
            // in front of the archive.
            EXPECT_EQ(ChildProcess::run("unzip", {"-q", temp.file("pkg.bin"), "-d", out},
                                        temp.file("unzip.log")),
                      0);
            EXPECT_EQ(filesIn(out), QStringList{"a.txt"});
            continue;
        }
        EXPECT_NE(code, 0) << (c.arguments.join(' ')).toStdString();
        EXPECT_TRUE(log.contains(c.message)) << log.constData();
        EXPECT_FALSE(QFileInfo::exists(temp.file("pkg.bin")))
            << (c.arguments.join(' ')).toStdString();
    }
}

// What a script reads on standard error when the installer refuses a package or a folder: the
// general text first, then each member (or the folder) with its cause, whole whatever bytes the
// names hold.
TEST(InstallerHardening, RefusalsNameTheirMemberAndCauseAfterTheGeneralText) {
    const QStringList t = defaultTextStrings();
    // Text 37 leads the reports about an archive that cannot be read; text 41 closes those about
    // members that failed. The two orders differ, so each report below is put together by hand.
    const QString reading = t[37] + "\n", unknown = t[41] + "\n";
    // Offsets inside a zip count from the start of the file, so the archive has to be built for
    // the place where the runnable package will hold it.
    const int64_t base = runnableArchiveBase();
    const auto archiveOf = [](std::vector<ZipMember> members, const QByteArray& comment = {}) {
        ZipMaker zip;
        zip.members = std::move(members);
        zip.comment = comment;
        return zip;
    };
    // A name that is too long is cut to its first 60 bytes in the message, with its full length
    // given after it. The names used here are plain ASCII, so a cut by bytes cannot split a
    // character.
    const auto longName = [](const QByteArray& name) {
        return QString::fromLatin1(name.left(60)) +
               QStringLiteral("...: its name is %1 bytes long, and the installer takes names of "
                              "up to 515 bytes")
                   .arg(name.size());
    };
    QByteArray cutRecord = archiveOf({stored("a.txt", "a")}).bytes(base);
    // Leaves 12 of the 22 bytes of the end record, so no whole one is found.
    cutRecord.chop(10);
    QByteArray cutComment =
        archiveOf({stored("a.txt", "a")}, "a comment of 24 bytes...").bytes(base);
    // Here the record itself is whole, but 19 of its 24 comment bytes remain. That gets a cause of
    // its own.
    cutComment.chop(5);
    const QByteArray good = archiveOf({stored("a.txt", "a")}).bytes(base);
    TempFolder temp;
    const QString plainFile = temp.write("plainfile", "x");

    // `written` names what must be in the destination after the run; left empty, it means nothing
    // at all.
    struct Case {
        QString what;
        QByteArray archive;
        QString folder; // empty: a fresh one
        QString report; // what follows the caption on standard error
        QStringList written = {};
    };
    // Names with a NUL are built with an explicit length (13 and 11), or the literal would end at
    // the zero byte. Faults in members are reported in archive order while the good ones are still
    // written. Faults in the directory stop the run before any write: the Zip64 row puts the 51
    // bytes of a.txt's entry at 1 << 62, far beyond the file.
    std::vector<Case> cases = {
        {"NUL in two names",
         archiveOf({stored(QByteArray("nul\0first.txt", 13), "1"), stored("ok.txt", "o"),
                    stored(QByteArray("second\0.txt", 11), "2")})
             .bytes(base),
         {},
         "nul<U+0000>first.txt: its name holds a NUL byte, which no file name may hold\n"
         "second<U+0000>.txt: its name holds a NUL byte, which no file name may hold\n" +
             unknown,
         {"ok.txt"}},
        // A line break or an escape would forge lines of the report, a right-to-left override
        // would show the rest of the line backwards, the installer's own words included.
        {"line break, escape and right-to-left override in names",
         archiveOf({stored("forged\nSuccessfully completed the operation.", "1"),
                    stored("esc\x1b[31mred.txt", "2"), stored("ok.txt", "o"),
                    damaged(stored("report\xe2\x80\xae"
                                   "fdp.exe",
                                   "3"))})
             .bytes(base),
         {},
         "forged<U+000A>Successfully completed the operation.: its name holds a control "
         "character, which no file name may hold\n"
         "esc<U+001B>[31mred.txt: its name holds a control character, which no file name may hold\n"
         "report<U+202E>fdp.exe: its data is damaged (its size or checksum is wrong)\n" +
             unknown,
         {"ok.txt"}},
        // Line and paragraph separators break a line as a line feed does, though a file may
        // be named with them; an escape that ends where the name goes on ("<U+061C>c", not
        // "\x61c").
        {"line and paragraph separators and an Arabic letter mark in names",
         archiveOf({damaged(stored("ls\xe2\x80\xa8Successfully completed the operation..txt", "1")),
                    damaged(stored("ps\xe2\x80\xa9Successfully completed the operation..txt", "2")),
                    stored("written\xe2\x80\xa8.txt", "w"),
                    damaged(stored("x\xd8\x9c"
                                   "c.txt",
                                   "3"))})
             .bytes(base),
         {},
         "ls<U+2028>Successfully completed the operation..txt: its data is damaged (its size or "
         "checksum is wrong)\n"
         "ps<U+2029>Successfully completed the operation..txt: its data is damaged (its size or "
         "checksum is wrong)\n"
         "x<U+061C>c.txt: its data is damaged (its size or checksum is wrong)\n" +
             unknown,
         {QString::fromUtf8("written\u2028.txt")}},
        {"false Zip64 end record",
         withZip64End(archiveOf({stored("a.txt", "a")}), base, 1ull << 62),
         {},
         reading + "the end record places the directory (51 bytes at offset 4611686018427387904) "
                   "outside the archive\n"},
        {"truncated end record",
         cutRecord,
         {},
         reading + "no whole end record of a zip archive is found at the end of the file\n"},
        {"end record cut in its comment",
         cutComment,
         {},
         reading + "the end record is cut short: its comment of 24 bytes runs past the end of "
                   "the file\n"},
        {"unwritable target", good, plainFile + "/below",
         t[39] + "\n" + plainFile + "/below: it cannot be made: Not a directory\n"},
    };
    // Paths and single names too long to take, up to the longest the format can state.
    for (const QByteArray& name :
         {longPath(6000), longPath(65512), QByteArray(60000, 'n'), QByteArray(65535, 'n')})
        cases.push_back({QStringLiteral("name of %1 bytes").arg(name.size()),
                         archiveOf({stored(name, "n")}).bytes(base),
                         {},
                         reading + longName(name) + "\n"});
    // Numbers the logs, so the output of each case stays in a file of its own.
    int run = 0;
    for (const Case& c : cases) {
        const QString package = runnablePackage(temp, c.archive);
        const QString folder = c.folder.isEmpty() ? temp.file("out") : c.folder;
        const QString logName = QStringLiteral("run%1.log").arg(++run);
        // Run as a process of its own, because the exit code and standard error are what a script
        // gets to see.
        const int code = ChildProcess::run(package, {"/ss", "/d", folder}, temp.file(logName));
        const QString log = QString::fromUtf8(temp.read(logName));
        EXPECT_EQ(code, 1) << c.what.toStdString();
        // The ": " in front ties the report to the caption: its first line has to follow at once,
        // with nothing in between. Other lines may surround it.
        EXPECT_TRUE(log.contains(": " + c.report)) << c.what.toStdString() << "\n"
                                                   << log.toStdString();
        // Looks in "out" for the unwritable target as well, where the folder does not exist and
        // the list is empty, as expected.
        EXPECT_EQ(filesIn(temp.file("out")), c.written) << c.what.toStdString();
        // Cleared after each case, or a file written by one would be counted in the next.
        QDir(temp.file("out")).removeRecursively();
    }
}

// The package's title leads every line of standard error and its command is named when it
// cannot start: line breaks in either must not put lines of the package's own among the
// installer's, nor a right-to-left override turn the installer's words around; the install log
// keeps the title on its line too.
TEST(InstallerHardening, TitleAndCommandCannotForgeLinesOnStandardError) {
    const QStringList t = defaultTextStrings();
    const QString forged = "Successfully completed the operation.";
    TempFolder temp;
    OptionBlockSpec spec;
    // Carries a line feed, a carriage return, a line separator and a right-to-left override, so
    // that each kind must come out escaped.
    spec.title = ("Setup\n" + forged + "\r\u2028\u202e").toUtf8();
    // {P} stands for the extraction folder with its slash, so the command becomes out/bin/run...
    // there. The part after the bar does not appear in the message about the failed start.
    spec.command = ("{P}bin/run\u202ehs.txt\n" + forged + "|/q").toUtf8();
    spec.flagsB = flags_b::InstallLog;
    const QString package = builtPackage(temp, writeTree(temp, "src", {{"a.txt", "a"}}), spec);
    const QString title = "Setup<U+000A>" + forged + "<U+000D><U+2028><U+202E>";
    const QString plainFile = temp.write("plainfile", "x");
    // The first row extracts well and fails when the command is started, which no file in the
    // package matches. The second fails at the folder, before anything is written, and leads with
    // the title.
    struct Case {
        QString folder;
        QStringList lines; // of standard error
    } cases[] = {
        {temp.file("out"),
         {t[35] + ": " + temp.file("out") + "/bin/run<U+202E>hs.txt<U+000A>" + forged +
          ": No such file or directory"}},
        {plainFile + "/below",
         {title + ": " + t[39], plainFile + "/below: it cannot be made: Not a directory"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        const QString logName = QStringLiteral("run%1.log").arg(++run);
        EXPECT_EQ(ChildProcess::run(package, {"/ss", "/d", c.folder}, temp.file(logName)), 1);
        const QString log = QString::fromUtf8(temp.read(logName));
        QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
        // Qt itself prints such lines when the environment lacks its runtime folder. They depend
        // on the machine and not on the package, so they are taken out before the exact
        // comparison.
        lines.removeIf([](const QString& line) { return line.startsWith("QStandardPaths: "); });
        EXPECT_EQ(lines, c.lines) << log.toStdString();
    }
    // This is the log of the first row: the second one had another folder and wrote nothing here.
    const QStringList logLines = QString::fromUtf8(temp.read("out/install.log")).split("\r\n");
    // Stops the test before index 6 is read from a shorter list.
    ASSERT_GT(logLines.size(), 6);
    // The checks go by line number: had a break in the title come through, the lines after it
    // would have moved down as well.
    EXPECT_EQ(logLines[2], title);
    EXPECT_EQ(logLines[5], ":");
    EXPECT_EQ(logLines[6], "F+" + temp.file("out/a.txt"));
}

// The package's own texts go to standard error as the installer's lines do: a line break in
// one must not add a line of the package's ("Successfully completed...", a switch of its own in
// the usage), each text stays on its line with such characters escaped, its words kept.
TEST(InstallerHardening, PackageTextsStayOnTheirLineOnStandardError) {
    const QString forged = "Successfully completed the operation.";
    TempFolder temp;
    const QString plainFile = temp.write("plainfile", "x");
    // These packages set no title of their own, so text 18 leads the first line.
    const QString caption = defaultTextStrings()[18] + ": ";
    // `texts` names by index the few texts that a case replaces; the rest keep their defaults. The
    // lines expected are compared whole, blank ones included.
    struct Case {
        QString what;
        std::map<int, QString> texts; // in place of the defaults
        QStringList arguments;
        QStringList lines; // of standard error
        bool damagedMember = false;
    };
    // The general text leads for an unreadable archive and a refused folder, but follows the cause
    // for a damaged member, so a forged line is tried in both places. The usage row replaces ten
    // texts at once, each with another character: line feed, carriage return, U+0085, U+2028,
    // U+2029, an escape and an override. In the output "/z" may only stand inside a line, not at
    // the start of one as a switch would.
    const std::vector<Case> cases = {
        {"archive unreadable",
         {{37, "Error reading archive.\n" + forged}},
         {"/ss", "/d", temp.file("out")},
         {caption + "Error reading archive.<U+000A>" + forged,
          "no whole end record of a zip archive is found at the end of the file"}},
        {"member damaged",
         {{41, "Not extracted.\r\n" + forged}},
         {"/ss", "/d", temp.file("out")},
         {caption + "a.txt: its data is damaged (its size or checksum is wrong)",
          "Not extracted.<U+000D><U+000A>" + forged},
         true},
        {"folder refused",
         {{39, "Error in directory ..\u2028" + forged}},
         {"/ss", "/d", plainFile + "/below"},
         {caption + "Error in directory ..<U+2028>" + forged,
          plainFile + "/below: it cannot be made: Not a directory"}},
        {"usage",
         {{63, "About\n/z - Format the disk"},
          {52, "Usage\r\n/z"},
          {53, "Auto\u2028/z - Format the disk"},
          {54, "No run\r/z"},
          {55, "Silent\u0085x"},
          {56, "Options\n"},
          {57, "Confirm\x1b[1m"},
          {58, "Over\u202ewrite"},
          {59, "Skip\u2029"},
          {60, "Folder\n/z - Format the disk"}},
         {"/ss", "/?"},
         {caption + "About<U+000A>/z - Format the disk", "", "Usage<U+000D><U+000A>/z:", "",
          "pkg [ /a ] [ /q | /o | /n ] [ /s ] [ /x ] [ /d dir ]", "",
          "/a - Auto<U+2028>/z - Format the disk", "/x - No run<U+000D>/z", "/s - Silent<U+0085>x",
          "", "Options<U+000A>", "", "/q - Confirm<U+001B>[1m", "/o - Over<U+202E>write",
          "/n - Skip<U+2029>", "", "/d dir - Folder<U+000A>/z - Format the disk"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        // Starts from the defaults for each case, so a text replaced in one does not carry over to
        // the next.
        QStringList texts = defaultTextStrings();
        for (const auto& [index, text] : c.texts)
            texts[index] = text;
        ZipMaker zip;
        zip.members = {stored("a.txt", "a")};
        if (c.damagedMember) zip.members[0] = damaged(zip.members[0]);
        // The case that replaces text 37 needs an archive that cannot be read, so it gets bytes
        // without an end record. The others pass their texts when asking for the base: the texts
        // are part of the package in front of the archive, and it must be built for the same ones.
        const QByteArray archive = c.texts.count(37) ? QByteArray("PK junk, no end record")
                                                     : zip.bytes(runnableArchiveBase(texts));
        const QString logName = QStringLiteral("run%1.log").arg(++run);
        // The file name matters in the usage case, where the command line is shown as "pkg".
        const QString package = runnablePackage(temp, archive, QStringLiteral("pkg.bin"), texts);
        EXPECT_EQ(ChildProcess::run(package, c.arguments, temp.file(logName)), 1)
            << c.what.toStdString();
        const QString log = QString::fromUtf8(temp.read(logName));
        // Empty parts are kept here, as the usage has blank lines that belong to its layout. The
        // line feed at the end of the output then gives one more empty part, which the comparison
        // adds to the expected lines.
        QStringList lines = log.split(u'\n');
        lines.removeIf([](const QString& line) { return line.startsWith("QStandardPaths: "); });
        EXPECT_EQ(lines, c.lines + QStringList{""}) << c.what.toStdString() << "\n"
                                                    << log.toStdString();
        // The damaged member's case can make this folder, and the next case should not find it.
        QDir(temp.file("out")).removeRecursively();
    }
}
