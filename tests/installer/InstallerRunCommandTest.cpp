// The command run after extraction: placeholders, program and arguments, working folder, a
// failed start, and a real start that is waited for.
#include "installer/MessageBoxes.h"
#include "installer/RunCommand.h"
#include "tests/installer/support/ExtractionRun.h"
#include "tests/support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;

namespace {

// Records what RunCommand asks for instead of starting anything. Programs add up in the list,
// while arguments, folder and the wait flag hold the last call only. The error text is filled in
// just on failure, as the message box test expects.
class FakeStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments, const QString& folder,
               bool wait, QString& error) override {
        started.append(program);
        this->arguments = arguments;
        this->folder = folder;
        waited = wait;
        if (!succeed) error = "No such file or directory";
        return succeed;
    }
    void waitForEnd() override { ++waits; }
    QStringList started, arguments;
    QString folder;
    bool waited = false, succeed = true;
    int waits = 0;
};

} // namespace

// The text before the first "|" is the file and the rest is the parameters, in which further bars
// stay: "a|b" comes through whole.
TEST(InstallerRunCommand, PlaceholderTable) {
    ExtractionRun x;
    // The folder ends in a slash on purpose. Both "{P}setup.sh" and "{p}/setup.sh" must then give
    // exactly one slash before the name.
    const QString p = x.temp.file("pkg/");
    QDir().mkpath(p);
    x.run.extraction.folder = p;
    // "{S}" has two meanings here: followed by a slash it stands for the folder of this path, and
    // alone it stands for the path itself.
    x.run.ownPath = "/srv/installers/Pkg.bin";
    const QString cwd = QDir::currentPath();
    // "./" and "../" are resolved against the process's current folder, not the extraction folder,
    // so the expected values are built from it.
    const QString parent = cwd.left(cwd.lastIndexOf('/'));
    struct Case {
        QString command, file, parameters;
    } cases[] = {
        {"{P}setup.sh|/s", p + "setup.sh", "/s"},
        {"{p}/setup.sh", p + "setup.sh", ""},
        {"></setup.sh|a|b", p + "setup.sh", "a|b"},
        {"../setup.sh", parent + "/setup.sh", ""},
        {"./setup.sh", cwd + "/setup.sh", ""},
        {"{S}/data.reg", "/srv/installers/data.reg", ""},
        {"{S}|x", "/srv/installers/Pkg.bin", "x"},
        {"setup.sh", "setup.sh", ""},
    };
    for (const Case& c : cases) {
        const CommandLaunch launch = PrepareCommand(x.run, c.command);
        EXPECT_EQ(launch.file, c.file) << qPrintable(c.command);
        EXPECT_EQ(launch.parameters, c.parameters) << qPrintable(c.command);
        // The working folder is the extraction folder without its final slash, whatever folder the
        // command's file lies in.
        EXPECT_EQ(launch.folder, p.left(p.size() - 1));
    }
}

TEST(InstallerRunCommand, ProgramsRunThemselvesOtherFilesGoToTheDesktop) {
    ExtractionRun x;
    const QString p = x.temp.file("pkg/");
    x.temp.write("pkg/setup.sh", "#!/bin/sh\n");
    // This is the only one of the three files given the execute permission.
    QFile::setPermissions(p + "setup.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    x.temp.write("pkg/drivers.INF", "[inf]");
    x.temp.write("pkg/data.reg", "REGEDIT4");
    x.run.extraction.folder = p;
    const CommandLaunch program = PrepareCommand(x.run, "{P}setup.sh|-q \"two words\" x");
    EXPECT_EQ(program.program, p + "setup.sh");
    EXPECT_EQ(program.arguments, (QStringList{"-q", "two words", "x"}));
    for (const QString& command : {QString("{P}drivers.INF|/x"), QString("{P}data.reg")}) {
        const CommandLaunch other = PrepareCommand(x.run, command);
        EXPECT_EQ(other.program, "xdg-open");
        // Dropping the three characters of "{P}" and everything from the bar on turns
        // "{P}drivers.INF|/x" into "drivers.INF". The "/x" is not handed to the desktop's opener.
        EXPECT_EQ(other.arguments, QStringList{p + command.mid(3).section('|', 0, 0)});
    }
    // Runs of spaces separate only once, an empty pair of quotes still counts as an argument, and
    // text touching a closing quote joins it.
    EXPECT_EQ(SplitParameters(" a  \"\" \"b c\"d "), (QStringList{"a", "", "b cd"}));
}

TEST(InstallerRunCommand, FailedStartShowsTheSystemText) {
    ExtractionRun x;
    x.run.extraction.folder = x.temp.file("pkg/");
    FakeStarter starter;
    starter.succeed = false;
    EXPECT_FALSE(RunCommand(x.run, "{P}missing.sh", starter, nullptr));
    ASSERT_EQ(x.boxes.shown.size(), 1);
    EXPECT_EQ(x.boxes.shown[0].caption, "Error..");
    EXPECT_EQ(x.boxes.shown[0].text, x.temp.file("pkg/missing.sh") + ": No such file or directory");
    EXPECT_EQ(x.boxes.shown[0].style, mb::Ok | mb::IconWarning);
    // A start that failed leaves nothing to wait for.
    EXPECT_EQ(starter.waits, 0);

    starter.succeed = true;
    x.run.options.WaitThenRemoveFiles = true;
    int busy = 3;
    // With busy at 3 the answers are yes, yes, yes, no: four calls, after which the counter stands
    // at -1. Stopping early or asking once more would leave another number.
    x.run.setupEngineBusy = [&] { return busy-- > 0; };
    EXPECT_TRUE(RunCommand(x.run, "{P}missing.sh", starter, nullptr));
    EXPECT_TRUE(starter.waited);
    EXPECT_EQ(starter.waits, 1);
    EXPECT_EQ(busy, -1); // asked until it said no
}

TEST(InstallerRunCommand, RealStartInTheExtractionFolderWaitedFor) {
    ExtractionRun x;
    const QString p = x.temp.file("pkg/");
    // The pause makes the wait visible: the marker is there right after RunCommand returns only if
    // the script's end was awaited. The script writes to a relative name, so the marker's place
    // also shows the working folder.
    x.temp.write("pkg/run.sh", "#!/bin/sh\nsleep 0.2\necho \"$1|$(pwd)\" > marker\n");
    QFile::setPermissions(p + "run.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    x.run.extraction.folder = p;
    x.run.options.WaitThenRemoveFiles = true;
    ProcessStarter starter;
    // The quotes keep the two words together, so both arrive in the script's first argument.
    EXPECT_TRUE(RunCommand(x.run, "{P}run.sh|\"an argument\"", starter, nullptr));
    EXPECT_EQ(testing_support::readBytes(p + "marker"),
              "an argument|" + x.temp.file("pkg").toUtf8() + "\n");

    ProcessStarter missing;
    EXPECT_FALSE(RunCommand(x.run, "{P}not-there.sh", missing, nullptr));
    // One box in all: the run that succeeded showed none, the missing file showed its own.
    EXPECT_EQ(x.boxes.shown.size(), 1);
}
