// Path routines in the package's own form ("\", drive letters) and their Linux twins ("/").
#include "installer/PathUtils.h"
#include "installer/StringLists.h"
#include "tests/support/TempFolder.h"

#include "tests/support/QtPrint.h"
#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace installer;
using testing_support::TempFolder;

// The rows pin the shortening rule: a folder name of five or more characters keeps its first three
// and gets "..", so "MyApp" becomes "MyA.." while "Temp" and "Data" stay. The part after the last
// separator is left whole, even at 300 characters.
TEST(InstallerPaths, CompactPathTable) {
    struct Case {
        QString path;
        QChar separator;
        QString expected;
    } cases[] = {
        {"C:\\Program Files\\MyApp\\Data\\setup.exe", u'\\', "C:\\Pro..\\MyA..\\Data\\setup.exe"},
        {"/Program Files/MyApp/Data/setup.exe", u'/', "/Pro../MyA../Data/setup.exe"},
        {"C:\\Temp\\setup.exe", u'\\', "C:\\Temp\\setup.exe"},
        {"/tmp/setup.exe", u'/', "/tmp/setup.exe"},
        {"C:\\Program Files\\App\\Data\\x.exe", u'\\', "C:\\Pro..\\App\\Data\\x.exe"},
        {"/usr/share/doc/pkg/changelog.gz", u'/', "/usr/sha../doc/pkg/changelog.gz"},
        {"/a/b/averyverylongname.txt", u'/', "/a/b/averyverylongname.txt"},
        {"a\\b", u'\\', "a\\b"},
        {"nosepara", u'/', "nosepara"},
        {"/tmp/" + QString(300, u'x'), u'/', "/tmp/" + QString(300, u'x')},
    };
    for (const Case& c : cases) {
        // CompactPath rewrites its argument in place, so each row works on a copy and the original
        // remains for the failure text.
        QString path = c.path;
        CompactPath(path, c.separator);
        EXPECT_EQ(path, c.expected) << qPrintable(c.path);
    }
}

// A path with no parent to give comes back unchanged: a bare name, the root, a folder directly
// below "/", and a "\" path without a drive. The colon has no meaning in the "/" form, so "a/b:c"
// gives "a".
TEST(InstallerPaths, ParentPathTable) {
    struct Case {
        QString path;
        QChar separator;
        QString expected;
    } cases[] = {
        {"C:\\A\\B", u'\\', "C:\\A"}, {"C:\\A", u'\\', "C:"}, {"abc", u'\\', "abc"},
        {"a\\b", u'\\', "a\\b"},      {"/a/b", u'/', "/a"},   {"/newdir", u'/', "/newdir"},
        {"Setup", u'/', "Setup"},     {"a/b", u'/', "a"},     {"/", u'/', "/"},
        {"a/b:c", u'/', "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParentPath(c.path, c.separator), c.expected) << qPrintable(c.path);
}

// In the "\" form a name also starts after a drive colon, so "C:setup.exe" gives "setup.exe". The
// calls without a separator use the "/" form, where a colon is an ordinary character of the name.
TEST(InstallerPaths, FileNamePartTable) {
    EXPECT_EQ(FileNamePart("C:\\Temp\\Pkg\\setup.exe", u'\\'), "setup.exe");
    EXPECT_EQ(FileNamePart("C:setup.exe", u'\\'), "setup.exe");
    EXPECT_EQ(FileNamePart("a/b\\c", u'\\'), "c");
    EXPECT_EQ(FileNamePart("/tmp/Pkg/setup.sh"), "setup.sh");
    EXPECT_EQ(FileNamePart("/tmp/a:b"), "a:b");
    EXPECT_EQ(FileNamePart("plain"), "plain");
}

TEST(InstallerPaths, MakePathCreatesMissingParentsInOrder) {
    TempFolder temp;
    // "A" exists beforehand, so only "A/B" and "A/B/C" are new and belong in the list.
    QDir().mkpath(temp.file("A"));
    StringListRegistry lists;
    lists.ListsInit();
    const int folders = lists.ListCreate();
    // The trailing slash is there to be stripped: MakePath changes the caller's string, as the
    // comparison after the call shows.
    QString path = temp.file("A/B/C/");
    EXPECT_TRUE(MakePath(path, &lists, folders));
    EXPECT_EQ(path, temp.file("A/B/C"));
    EXPECT_TRUE(QFileInfo(temp.file("A/B/C")).isDir());
    // Parents are recorded before their children, so reading the list backwards meets each folder
    // before the one that holds it.
    EXPECT_EQ(lists.entries(folders), (std::vector<QString>{temp.file("A/B"), temp.file("A/B/C")}));
    // An existing folder: nothing recorded.
    EXPECT_TRUE(MakePath(path, &lists, folders));
    EXPECT_EQ(lists.ListLength(folders), 2);
}

TEST(InstallerPaths, MakePathStopsAtARelativeNameAndAtTheRoot) {
    TempFolder temp;
    // The current folder belongs to the whole process. It is put back before the results are
    // checked, which is why both results are kept in variables first.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    StringListRegistry lists;
    lists.ListsInit();
    const int folders = lists.ListCreate();
    QString setup = "Setup";
    const bool made = MakePath(setup, &lists, folders);
    QString nested = "Setup/sub/x";
    const bool madeNested = MakePath(nested, &lists, folders);
    QDir::setCurrent(previous);
    EXPECT_TRUE(made);
    EXPECT_TRUE(madeNested);
    EXPECT_TRUE(QFileInfo(temp.file("Setup/sub/x")).isDir());
    // "Setup" appears once although both calls pass through it, because the second call finds it
    // existing. The names are recorded as given, still relative.
    EXPECT_EQ(lists.entries(folders), (std::vector<QString>{"Setup", "Setup/sub", "Setup/sub/x"}));

    // A folder below the root whose creation fails: recorded, tried once, and the walk ends.
    QStringList tried;
    // The process id keeps the name from matching a folder that really stands below the root.
    QString rooted = "/vantro-no-such-dir-" + QString::number(::getpid()) + "/x";
    // The last argument takes the place of the real folder creation, so nothing is attempted at
    // the root of the disk.
    EXPECT_FALSE(MakePath(rooted, &lists, folders, kNativeSeparator, [&](const QString& p) {
        tried.append(p);
        return false;
    }));
    // Sections 0 to 1 of "/name/x" are the empty text before the first slash and "name", which
    // gives "/name". The parent is tried first, then the full path, even though the parent failed.
    EXPECT_EQ(tried, (QStringList{rooted.section(u'/', 0, 1), rooted}));
    EXPECT_EQ(lists.entries(folders).back(), rooted);
}

TEST(InstallerPaths, PathExistsAndFileSize) {
    TempFolder temp;
    const QString file = temp.write("f.txt", "12345");
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(PathExists(file + "/"));
    EXPECT_TRUE(PathExists(temp.path() + "/"));
    EXPECT_FALSE(PathExists(temp.file("missing")));
    // The link's target does not exist, so a check that follows links would report false.
    // PathExists has to count the link itself.
    ASSERT_TRUE(QFile::link(temp.file("missing"), temp.file("dangling")));
    EXPECT_TRUE(PathExists(temp.file("dangling")));

    QByteArray bytes("0123456789");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Starting at 3 exposes a size measured from the current position, which would be 7, and a
    // position that is not put back.
    buffer.seek(3);
    EXPECT_EQ(FileSize(buffer), 10);
    EXPECT_EQ(buffer.pos(), 3);
}
