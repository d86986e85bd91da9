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
#include "tests/support/WaitFor.h"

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

// Runs the installer's start-up code inside the test process and gathers what it says. A test
// fills package, by build or by hand, then calls run, which puts the recording services in place
// and hands control to WinMain; the main dialog is reached through the lambda set there, with this
// struct's dialogs, output and starter. Afterwards errors, waitingWindows, the recorded boxes and
// the folder under out tell what happened. The faults of output must be set before run.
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
        // The folder is named here but not made; a test that needs something in it makes it first.
        fakes.folders.temporaryFolder = temp.file("tmp");
        fakes.services.errorOutput = [this](const QString& text) { errors += text; };
        fakes.services.mainDialog = [this](InstallerRun& run) {
            MainDialogServices services{&dialogs, &output, &starter, nullptr};
            return RunMainDialog(run, services);
        };
        // A modal dialog runs its own event loop on this thread, so the timer goes on firing while
        // WinMain has not returned. That is what lets a waiting window be closed from here.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++waitingWindows;
                modal->close();
            }
        });
        watch.start(50);
        // errors holds the text of the latest run alone, while waitingWindows adds up over the
        // runs of one test.
        errors.clear();
        return WinMain(package, arguments, fakes.services);
    }
    void build(const std::vector<TreeFile>& files, const OptionBlockSpec& spec = {}) {
        package = builtPackage(temp, writeTree(temp, "src", files), spec);
    }
    // With no name the path ends in a slash: the target folder itself.
    QString out(const QString& name = {}) const { return temp.file("out/" + name); }
};

} // namespace

TEST(InstallerHardeningSilent, RefusedMemberEndsNonZeroWithItsName) {
    SilentRun s;
    ZipMaker zip;
    ZipMember link;
    link.name = "docs/link";
    link.data = "/etc/passwd";
    // The upper 16 bits hold the Unix mode: 0120000 marks a symbolic link and 0777 its
    // permissions, giving 0xA1FF0000. The member's data is then the link's target.
    link.externalAttributes = 0120777u << 16;
    ZipMember file;
    file.name = "kept.txt";
    file.data = "k";
    zip.members = {link, file};
    const QByteArray text = defaultTextBlock(), options = makeOptionBlock({});
    // zip.bytes is given the sum of the 30000 and the sizes of both blocks, the place where the
    // archive begins in the package. Change one of the two 30000s and the other has to follow.
    s.package =
        s.temp.write("pkg.bin", handMadePackage(30000, text, options,
                                                zip.bytes(30000 + text.size() + options.size())));
    EXPECT_EQ(s.run({"/s", "/d", s.out()}), 1);
    EXPECT_TRUE(s.errors.contains("docs/link: a symbolic link")) << s.errors.toStdString();
    EXPECT_EQ(s.waitingWindows, 0);
    EXPECT_TRUE(s.fakes.boxes.shown.isEmpty());
    // One refused member makes the exit code 1 but does not stop the rest from being extracted.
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
        // A new SilentRun for each case, so neither folders nor counts carry over from the one
        // before.
        SilentRun s;
        ExtractionRun maker;
        maker.fromZipTool({{"deep/", {}, 0755}, {"deep/er/", {}, 0755}, {"deep/er/x.txt", "x"}},
                          {"-P", "secret"});
        s.package = maker.package;
        // Neither "out" nor "new" nor "target" exists yet, so the run has to make the whole chain.
        // The check below that "out" is gone therefore covers each level, together with deep and
        // deep/er.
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
    // {P} has become the target folder, so the message names the full path of the command and adds
    // the system's text for a missing file.
    EXPECT_TRUE(s.errors.contains(s.out("missing.sh") + ": No such file or directory"))
        << s.errors.toStdString();
    EXPECT_EQ(s.waitingWindows, 0);
    // The interactive run keeps its exit code 0 once the files are in place.
    EXPECT_EQ(s.run({"/a", "/o", "/d", s.out()}), 0);
    // The same message now goes to a box, since this run is not a silent one. ASSERT is needed
    // because back() requires a list that is not empty.
    ASSERT_FALSE(s.fakes.boxes.shown.isEmpty());
    EXPECT_EQ(s.fakes.boxes.shown.back().text, s.out("missing.sh") + ": No such file or directory");
}

TEST(InstallerHardeningSilent, FullDiskEndsNonZeroAndKeepsWhatWasWritten) {
    SilentRun s;
    s.build({{"a.txt", "a"}, {"sub/", {}, 0755}, {"sub/big.bin", QByteArray(300000, 'b')}});
    // a.txt takes the first write, so the second, which fails, falls in sub/big.bin. That leaves
    // sub empty, and it is removed, while a.txt stays.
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
    // %TEMP% stands for the temporary folder that run sets, so the package's own default is
    // tmp/pkg, the path linked to "elsewhere" below.
    spec.folder = "%TEMP%/pkg";
    s.build({{"a.txt", "a"}}, spec);
    QDir().mkpath(s.temp.file("tmp"));
    QDir().mkpath(s.temp.file("elsewhere"));
    ASSERT_TRUE(QFile::link(s.temp.file("elsewhere"), s.temp.file("tmp/pkg")));
    // Without /d the default folder from the package is used, and because it is a link the run is
    // refused before a.txt is written through it.
    EXPECT_EQ(s.run({"/s"}), 1);
    EXPECT_TRUE(s.errors.contains("Error in directory ..")) << s.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(s.temp.file("elsewhere/a.txt")));

    QDir().mkpath(s.temp.file("real"));
    ASSERT_TRUE(QFile::link(s.temp.file("real"), s.temp.file("chosen")));
    // The same kind of link is accepted here, because /d names it: the person running the
    // installer chose it. The file lands in the link's target.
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
    // A real process this time, since the other tests replace errorOutput and so can't show where
    // the text goes by default.
    EXPECT_EQ(ChildProcess::run(package, {"/ss", "/d", folder}, temp.file("run.log")), 1);
    const QByteArray log = temp.read("run.log");
    EXPECT_TRUE(log.contains((folder + "/missing.sh: No such file or directory").toUtf8()))
        << log.constData();
}

TEST(InstallerHardeningSilent, DamagedPackageIsReportedOnTheErrorStreamNotInABox) {
    SilentRun s;
    // Nothing is written at this path, so the package cannot be read at all.
    s.package = s.temp.file("missing.bin");
    for (const char* silent : {"/s", "/ss"}) {
        EXPECT_EQ(s.run({silent, "/d", s.out()}), 1);
        EXPECT_TRUE(s.fakes.boxes.shown.isEmpty()) << silent;
        EXPECT_TRUE(s.errors.contains(builtin::Damaged)) << silent << ": " << qPrintable(s.errors);
    }
    EXPECT_EQ(s.waitingWindows, 0);
}

namespace {

// The display variables set for one run of the program (none: unset), and put back after it.
class DisplayVariables {
public:
    DisplayVariables(const char* platform, const char* display) {
        // The old values are saved before the first set. qgetenv gives an empty array both for an
        // unset and for an empty variable, so an optional keeps the two apart.
        for (const char* name : kNames)
            saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                             : std::nullopt);
        set("QT_QPA_PLATFORM", platform);
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", nullptr);
    }
    ~DisplayVariables() {
        // saved_ was filled in the order of kNames, so the index pairs each value with its name.
        for (size_t i = 0; i < saved_.size(); ++i)
            set(kNames[i], saved_[i] ? saved_[i]->constData() : nullptr);
    }

private:
    static void set(const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<QByteArray>> saved_;
};

// Runs the program and waits for it to end by itself; -2 when it had to be stopped.
int runToItsEnd(const QString& program, const QStringList& arguments, const QString& log) {
    // The negative results tell a failed start (-3) and a forced stop (-2) from the exit codes 0
    // and 1 that the cases expect. A program that waits in a window would not end by itself, so
    // the wait has a limit.
    ChildProcess child;
    if (!child.start(program, arguments, log)) return -3;
    if (!testing_support::waitFor([&] { return !child.running(); })) {
        child.stop();
        return -2;
    }
    return child.wait();
}

} // namespace

// Scripts run installers where no display is (a server, a container) or where the one named
// cannot be opened: a scripted run installs without its window, any other says it needs one.
TEST(InstallerHardeningSilent, WithNoDisplayScriptedRunsInstallAndOthersSayTheyNeedOne) {
    TempFolder temp;
    QByteArray everyByte;
    // 7 and 256 share no factor, so any 256 steps in a row give each byte value once (step 37
    // gives 259 % 256 = 3). The 4096 bytes hold each value 16 times, zero and line ends included.
    for (int i = 0; i < 4096; ++i)
        everyByte += char(i * 7 % 256);
    const QString source = writeTree(temp, "src", {{"bin/", {}, 0755}, {"bin/data", everyByte}});
    OptionBlockSpec plain;
    plain.folder = temp.file("default").toUtf8();
    const QString package = builtPackage(temp, source, plain);
    OptionBlockSpec withCommand;
    withCommand.command = "{P}missing.sh";
    const QString commandPackage = builtPackage(temp, source, withCommand, "command.bin");
    const QString without =
        ": No display can be opened: the installer runs without its progress window.\n";
    const QString needs = ": No display can be opened, and this run needs one for its window. Run "
                          "it with /s or /ss to install without windows.\n";

    // The order of the cases matters, as they share one temp folder: those that must install
    // nothing check that "default" does not exist, and the plain /s case makes it. Keep them ahead
    // of it.
    struct Case {
        const char* platform;
        const char* display;
        QString package;
        QStringList arguments;
        int code;
        QString message; // empty: none
        QString folder;  // where the files land; empty: nowhere
    } cases[] = {
        {nullptr, nullptr, package, {"/x"}, 1, needs, {}},
        {nullptr, ":65000", package, {"/a"}, 1, needs, {}},
        {nullptr,
         nullptr,
         package,
         {"/s", "/d", temp.file("named")},
         0,
         without,
         temp.file("named")},
        {nullptr, nullptr, package, {"/s"}, 0, without, temp.file("default")},
        // The command would fail; /x keeps it from running.
        {nullptr,
         nullptr,
         commandPackage,
         {"/s", "/x", "/d", temp.file("nocommand")},
         0,
         without,
         temp.file("nocommand")},
        {nullptr,
         ":65000",
         package,
         {"/s", "/d", temp.file("unopened")},
         0,
         without,
         temp.file("unopened")},
        {"xcb", nullptr, package, {"/ss", "/d", temp.file("hidden")}, 0, {}, temp.file("hidden")},
    };
    int run = 0;
    for (const Case& c : cases) {
        const QString what = c.arguments.join(' ') + " on " + (c.display ? c.display : "none");
        const QString logName = QStringLiteral("run%1.log").arg(++run);
        int code = 0;
        {
            // The child takes over the environment when it starts. The inner block puts the
            // variables back as soon as the child has ended, before the checks.
            DisplayVariables variables(c.platform, c.display);
            code = runToItsEnd(c.package, c.arguments, temp.file(logName));
        }
        const QString log = QString::fromUtf8(temp.read(logName));
        EXPECT_EQ(code, c.code) << what.toStdString() << "\n" << log.toStdString();
        // First whether either message appears at all, then which one: the case with no message
        // must show neither.
        EXPECT_EQ(log.contains(without) || log.contains(needs), !c.message.isEmpty())
            << what.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(log.contains(c.message)) << what.toStdString() << "\n" << log.toStdString();
        }
        // Qt's own fatal text about a platform it cannot load speaks of the "platform plugin". Its
        // absence shows that the installer dealt with the display before Qt gave up.
        EXPECT_FALSE(log.contains("platform plugin")) << log.toStdString();
        if (c.folder.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(temp.file("default"))) << what.toStdString();
            continue;
        }
        EXPECT_EQ(testing_support::readBytes(c.folder + "/bin/data"), everyByte)
            << what.toStdString();
    }
}
