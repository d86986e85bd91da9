// The folder variables of the default extraction folder, over fake folder and registry layers.
#include "installer/FolderVariables.h"
#include "installer/Installer.h"
#include "installer/InstallerRun.h"
#include "tests/installer/support/FakeSystem.h"
#include "tests/installer/support/Packages.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace installer;
using namespace installer_testing;
using testing_support::TempFolder;

namespace {

// The run points at the two fakes beside it in the same object, so an Expander must not be copied
// or moved: the copy's run would still use the fakes of the first.
struct Expander {
    FakeFolders folders;
    FakeRegistry registry;
    InstallerRun run;
    Expander() {
        run.folders = &folders;
        run.registry = &registry;
        run.ownPath = "/srv/pkgs/Pkg.bin";
        registry.set(RegistryRoot::LocalMachine, kProgramFilesKey, kProgramFilesValue, "/opt");
    }
    // The expansion rewrites its argument in place, so it gets a copy and the table's text stays
    // as it was for the failure message.
    QString expand(const QString& text) {
        QString folder = text;
        ExpandFolderVariables(run, folder);
        return folder;
    }
};

} // namespace

TEST(InstallerFolders, VariableTable) {
    Expander e;
    TempFolder temp;
    // The file really exists on disk, and its path is what the registry value holds. A value that
    // names a file stands for the file's folder: App/app.exe gives App, and with "|Data" behind it
    // App/Data.
    const QString app = temp.write("App/app.exe", "binary");
    e.registry.set(RegistryRoot::LocalMachine, "Software\\Vendor", "Path", app);
    e.registry.set(RegistryRoot::CurrentUser, "Software\\Vendor", "Data", "/srv/data/");
    e.registry.set(RegistryRoot::Users, "X", "Y", "/users/y");
    // Names of variables match in any case. A folder ending in a slash takes the rest without a
    // second one: "/fake/tmp/" and "/Pkg" give "/fake/tmp/Pkg". A variable or value without a
    // folder gives the current directory and drops the rest, so "%WIN%/x" is "/fake/cwd". An
    // unknown root such as HKXX is read as Users. With 300 characters behind it, "%TEMP%" keeps
    // the temporary folder alone.
    struct Case {
        QString text, expected;
    } cases[] = {
        {"", "/fake/cwd"},
        {".", "/fake/cwd"},
        {"%temp%", "/fake/tmp/"},
        {"%Temp%/Pkg", "/fake/tmp/Pkg"},
        {"><", "/fake/tmp/"},
        {"></Pkg", "/fake/tmp/Pkg"},
        {"%SRC-PATH%", "/srv/pkgs/"},
        {"%src-path%/sub", "/srv/pkgs/sub"},
        {"%FONTS%", "/home/u/.local/share/fonts/"},
        {"%DESKTOP%/Pkg", "/home/u/Desktop/Pkg"},
        {"%docs%", "/home/u/Documents/"},
        {"%WIN%/x", "/fake/cwd"},
        {"%WINSYS%", "/fake/cwd"},
        {"%PROG%", "/opt"},
        {"%PROG%/Vendor/App", "/opt/Vendor/App"},
        {"HKLM\\Software\\Vendor\\Path|Data", temp.file("App/Data")},
        {"HKLM\\Software\\Vendor\\Path", temp.file("App")},
        {"HKCU\\Software\\Vendor\\Data|Sub", "/srv/data/Sub"},
        {"HKEY_CURRENT_USER\\Software\\Vendor\\Data", "/srv/data/"},
        {"HKXX\\X\\Y", "/users/y"},
        {"HKLM\\Software\\Missing\\Path", "/fake/cwd"},
        {"HKLM\\Path", "/fake/cwd"},
        {"HKLM", "/fake/cwd"},
        {"/plain/Folder", "/plain/Folder"},
        {"%TEMP%/" + QString(300, u'x'), "/fake/tmp/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.expand(c.text), c.expected) << qPrintable(c.text);
    // None of the rows asks for a unique folder, so none may be created or recorded for removal.
    EXPECT_TRUE(e.run.uniqueFolders.isEmpty());
}

TEST(InstallerFolders, MissingShellFolderGivesTheCurrentDirectory) {
    Expander e;
    e.folders.fontsFolder.clear();
    e.folders.desktopFolder.clear();
    // An empty shell folder counts as missing. The rest of the text goes with it: "%DESKTOP%/x"
    // does not become a folder "x" in the current directory.
    EXPECT_EQ(e.expand("%FONTS%"), "/fake/cwd");
    EXPECT_EQ(e.expand("%DESKTOP%/x"), "/fake/cwd");
}

TEST(InstallerFolders, SystemRegistryKnowsOnlyTheProgramFilesFolder) {
    SystemRegistry registry;
    // The key is passed in lower case because registry keys are compared without regard to case.
    const auto value =
        registry.read(RegistryRoot::LocalMachine, kProgramFilesKey.toLower(), kProgramFilesValue);
    ASSERT_TRUE(value.has_value());
    // Root installs for the whole machine, others below their home folder, and the effective user
    // decides which.
    EXPECT_EQ(*value, ::geteuid() == 0 ? "/opt" : QDir::homePath() + "/.local/share");
    EXPECT_FALSE(registry.read(RegistryRoot::CurrentUser, kProgramFilesKey, kProgramFilesValue));
    EXPECT_FALSE(registry.read(RegistryRoot::LocalMachine, "Software\\Vendor", "Path"));
}

TEST(InstallerFolders, UniqueTemporaryFoldersAreMadeAtOnceOwnerOnly) {
    TempFolder temp;
    Expander e;
    // A real folder is needed here, since expanding this variable creates something on disk
    // instead of only changing text.
    e.folders.temporaryFolder = temp.path();
    const QString first = e.expand("%TEMP-UNIQUE%");
    const QString second = e.expand("%temp-unique%/Sub");
    ASSERT_EQ(e.run.uniqueFolders.size(), 2);
    EXPECT_EQ(first, e.run.uniqueFolders[0] + "/");
    EXPECT_EQ(second, e.run.uniqueFolders[1] + "//Sub"); // no separator rule for this one
    EXPECT_NE(e.run.uniqueFolders[0], e.run.uniqueFolders[1]);
    for (const QString& folder : e.run.uniqueFolders) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // Mode 0700 is what keeps other users of a shared temporary folder out, so it is checked
        // right after the expansion, before anything is put inside.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("SFX"));
        EXPECT_EQ(QFileInfo(folder).path(), temp.path());
    }
    // The run's end removes the one left empty and keeps the one in use.
    temp.write(QFileInfo(e.run.uniqueFolders[1]).fileName() + "/kept.txt", "x");
    FreeAll(e.run);
    EXPECT_FALSE(QFileInfo::exists(e.run.uniqueFolders[0]));
    EXPECT_TRUE(QFileInfo::exists(e.run.uniqueFolders[1] + "/kept.txt"));
}

TEST(InstallerFolders, UnusedUniqueFolderIsGoneAfterTheRun) {
    TempFolder temp;
    OptionBlockSpec spec;
    spec.folder = "%TEMP-UNIQUE%";
    const QString package = builtPackage(temp, writeTree(temp, "src", {{"a.txt", "a"}}), spec);
    FakeServices fakes;
    fakes.folders.temporaryFolder = temp.file("tmp");
    // The unique folder is made inside this one, so it has to exist before the run.
    QDir().mkpath(fakes.folders.temporaryFolder);
    QString seen;
    // Notes the folder the options hold when the dialog would open, then returns 1 to let the run
    // end without a user.
    fakes.services.mainDialog = [&](InstallerRun& run) {
        seen = run.options.extractionFolder;
        return 1;
    };
    // The folder given with /d takes the place of the package's default, which asks for a unique
    // temporary folder; nothing of that default may be left behind below.
    EXPECT_EQ(WinMain(package, {"/d", temp.file("elsewhere")}, fakes.services), 0);
    EXPECT_EQ(seen, temp.file("elsewhere"));
    EXPECT_TRUE(QDir(fakes.folders.temporaryFolder).isEmpty());
}
