// Scripted runs (/s) through the installer's real start-up and main dialog, the output seam
// standing in for the disk: whatever goes wrong is said on the error stream, the exit code is
// not 0, and no window waits for a person.
#include "installer/ExtractDialog.h"
#include "installer/Installer.h"
#include "installer/MainDialog.h"
#include "installer/RunCommand.h"
#include "installer/TextStrings.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/installer/support/FakeSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtPrint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace installer;
using namespace installer_testing;
using testing_support::ChildProcess;
using testing_support::TempFolder;

namespace {

struct SilentRun {
    TempFolder temp;
    FakeServices fakes;
    ExtractingDialogs dialogs;
    FaultyOutput output;
    ProcessStarter starter;
    QString package;
    QString errors;
    int waitingWindows = 0;

    // Runs the installer; a modal window that comes up is counted and closed, so a fault
    // fails the test instead of hanging it.
    int run(const QStringList& arguments) {
        fakes.folders.temporaryFolder = temp.file("tmp");
        fakes.services.errorOutput = [this](const QString& text) { errors += text; };
        fakes.services.mainDialog = [this](InstallerRun& run) {
            MainDialogServices services{&dialogs, &output, &starter, nullptr};
            return RunMainDialog(run, services);
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++waitingWindows;
                modal->close();
            }
        });
        watch.start(50);
        errors.clear();
        return WinMain(package, arguments, fakes.services);
    }
    void build(const std::vector<TreeFile>& files, const OptionBlockSpec& spec = {}) {
        package = builtPackage(temp, writeTree(temp, "src", files), spec);
    }
    QString out(const QString& name = {}) const { return temp.file("out/" + name); }
};

} // namespace

TEST(InstallerHardeningSilent, RefusedMemberEndsNonZeroWithItsName) {
    SilentRun s;
    ZipMaker zip;
    ZipMember link;
    link.name = "docs/link";
    link.data = "/etc/passwd";
    link.externalAttributes = 0120777u << 16;
    ZipMember file;
    file.name = "kept.txt";
    file.data = "k";
    zip.members = {link, file};
    const QByteArray text = defaultTextBlock(), options = makeOptionBlock({});
    s.package =
        s.temp.write("pkg.bin", handMadePackage(30000, text, options,
                                                zip.bytes(30000 + text.size() + options.size())));
    EXPECT_EQ(s.run({"/s", "/d", s.out()}), 1);
    EXPECT_TRUE(s.errors.contains("docs/link: a symbolic link")) << s.errors.toStdString();
    EXPECT_EQ(s.waitingWindows, 0);
    EXPECT_TRUE(s.fakes.boxes.shown.isEmpty());
    EXPECT_EQ(testing_support::readBytes(s.out("kept.txt")), "k");
    // Nothing was made for the refused link.
    EXPECT_FALSE(QFileInfo::exists(s.out("docs")));
}

TEST(InstallerHardeningSilent, WrongOrMissingPasswordFailsWithoutAsking) {
    struct Case {
        QStringList extra;
        int code;
    } cases[] = {{{"/p", "wrong"}, 1}, {{}, 1}, {{"/p", "secret"}, 0}};
    for (const Case& c : cases) {
        SilentRun s;
        ExtractionRun maker;
        maker.fromZipTool({{"deep/", {}, 0755}, {"deep/er/", {}, 0755}, {"deep/er/x.txt", "x"}},
                          {"-P", "secret"});
        s.package = maker.package;
        const QString folder = s.out("new/target");
        EXPECT_EQ(s.run(QStringList{"/s", "/d", folder} + c.extra), c.code)
            << c.extra.join(" ").toStdString();
        EXPECT_EQ(s.waitingWindows, 0);
        if (c.code == 0) {
            EXPECT_EQ(testing_support::readBytes(folder + "/deep/er/x.txt"), "x");
            continue;
        }
        EXPECT_TRUE(s.errors.contains("deep/er/x.txt: encrypted, and the password given with /p "
                                      "is wrong or missing"))
            << s.errors.toStdString();
        // Every folder the failed run made was left empty, and is gone.
        EXPECT_FALSE(QFileInfo::exists(s.out())) << c.extra.join(" ").toStdString();
    }
}

TEST(InstallerHardeningSilent, CommandThatCannotStartEndsNonZeroNamingIt) {
    SilentRun s;
    OptionBlockSpec spec;
    spec.command = "{P}missing.sh|/q";
    s.build({{"a.txt", "a"}}, spec);
    EXPECT_EQ(s.run({"/s", "/d", s.out()}), 1);
    EXPECT_TRUE(s.errors.contains(s.out("missing.sh") + ": No such file or directory"))
        << s.errors.toStdString();
    EXPECT_EQ(s.waitingWindows, 0);
    // The interactive run keeps its exit code 0 once the files are in place.
    EXPECT_EQ(s.run({"/a", "/o", "/d", s.out()}), 0);
    ASSERT_FALSE(s.fakes.boxes.shown.isEmpty());
    EXPECT_EQ(s.fakes.boxes.shown.back().text, s.out("missing.sh") + ": No such file or directory");
}

TEST(InstallerHardeningSilent, FullDiskEndsNonZeroAndKeepsWhatWasWritten) {
    SilentRun s;
    s.build({{"a.txt", "a"}, {"sub/", {}, 0755}, {"sub/big.bin", QByteArray(300000, 'b')}});
    s.output.failWrite = 2;
    s.output.failure = OutputFiles::Status::DiskFull;
    EXPECT_EQ(s.run({"/ss", "/d", s.out()}), 1);
    EXPECT_TRUE(s.errors.contains("sub/big.bin: the disk is full")) << s.errors.toStdString();
    EXPECT_EQ(s.waitingWindows, 0);
    EXPECT_EQ(testing_support::readBytes(s.out("a.txt")), "a");
    EXPECT_FALSE(QFileInfo::exists(s.out("sub")));
}

TEST(InstallerHardeningSilent, LinkedFolderNamedWithDIsFollowedNotOnePlantedAtTheDefault) {
    SilentRun s;
    OptionBlockSpec spec;
    spec.folder = "%TEMP%/pkg";
    s.build({{"a.txt", "a"}}, spec);
    QDir().mkpath(s.temp.file("tmp"));
    QDir().mkpath(s.temp.file("elsewhere"));
    ASSERT_TRUE(QFile::link(s.temp.file("elsewhere"), s.temp.file("tmp/pkg")));
    EXPECT_EQ(s.run({"/s"}), 1);
    EXPECT_TRUE(s.errors.contains("Error in directory ..")) << s.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(s.temp.file("elsewhere/a.txt")));

    QDir().mkpath(s.temp.file("real"));
    ASSERT_TRUE(QFile::link(s.temp.file("real"), s.temp.file("chosen")));
    EXPECT_EQ(s.run({"/s", "/d", s.temp.file("chosen")}), 0) << s.errors.toStdString();
    EXPECT_EQ(testing_support::readBytes(s.temp.file("real/a.txt")), "a");
    EXPECT_EQ(s.waitingWindows, 0);
}

TEST(InstallerHardeningSilent, TheProgramWritesItsMessagesToStandardError) {
    TempFolder temp;
    OptionBlockSpec spec;
    spec.command = "{P}missing.sh";
    const QString package = builtPackage(temp, writeTree(temp, "src", {{"a.txt", "a"}}), spec);
    const QString folder = temp.file("out");
    EXPECT_EQ(ChildProcess::run(package, {"/ss", "/d", folder}, temp.file("run.log")), 1);
    const QByteArray log = temp.read("run.log");
    EXPECT_TRUE(log.contains((folder + "/missing.sh: No such file or directory").toUtf8()))
        << log.constData();
}

TEST(InstallerHardeningSilent, DamagedPackageIsReportedOnTheErrorStreamNotInABox) {
    SilentRun s;
    s.package = s.temp.file("missing.bin");
    for (const char* silent : {"/s", "/ss"}) {
        EXPECT_EQ(s.run({silent, "/d", s.out()}), 1);
        EXPECT_TRUE(s.fakes.boxes.shown.isEmpty()) << silent;
        EXPECT_TRUE(s.errors.contains(builtin::Damaged)) << silent << ": " << qPrintable(s.errors);
    }
    EXPECT_EQ(s.waitingWindows, 0);
}

// Scripts run installers where no display is: a run that shows no window must not need one.
TEST(InstallerHardeningSilent, TheProgramWithNoWindowNeedsNoDisplay) {
    TempFolder temp;
    const QString package = builtPackage(temp, writeTree(temp, "src", {{"a.txt", "a"}}), {});
    const char* const names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<QByteArray>> saved;
    for (const char* name : names)
        saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                        : std::nullopt);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const int code =
        ChildProcess::run(package, {"/ss", "/d", temp.file("out")}, temp.file("run.log"));
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            qputenv(names[i], *saved[i]);
        else
            qunsetenv(names[i]);
    }
    EXPECT_EQ(code, 0) << temp.read("run.log").constData();
    EXPECT_EQ(temp.read("out/a.txt"), "a");
}
