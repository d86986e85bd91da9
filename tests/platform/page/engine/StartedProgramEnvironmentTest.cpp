// The page engine's settings are the program's own: the programs it starts (the text viewer, the
// desktop's opener for an attachment) get the environment the user started it with. Each start
// runs in a process of its own, as the engine is prepared once a process, from its environment.
#include "platform/ShellOpen.h"
#include "platform/TextViewer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace platform;
using namespace testing_support;

namespace {

constexpr char kFolderVariable[] = "VANTRO_TEST_STARTED_FOLDER";
const char* const kEngineVariables[] = {"QT_XCB_GL_INTEGRATION", "QTWEBENGINE_CHROMIUM_FLAGS",
                                        "QTWEBENGINE_DISABLE_SANDBOX"};

using Values = QMap<QString, QString>; // an absent variable is not in it

// The engine's variables in `env` output ("NAME=value" lines).
Values engineValues(const QByteArray& env) {
    Values values;
    for (const QByteArray& line : env.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        for (const char* name : kEngineVariables)
            if (equals > 0 && line.first(equals) == name)
                values.insert(name, QString::fromUtf8(line.sliced(equals + 1)));
    }
    return values;
}

} // namespace

// Run by StartedProgramEnvironment.ProgramsGetTheUsersEnvironment in a child of its own (never on
// its own: its name keeps it out of an ordinary run). Writes its own environment to own.env and
// starts the viewer and the opener, a stub that writes its environment beside the file it is
// given.
TEST(StartedProgramEnvironmentInChild, DISABLED_StartsTheViewerAndTheOpener) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    QByteArray own;
    for (const char* name : kEngineVariables)
        if (qEnvironmentVariableIsSet(name)) own += QByteArray(name) + '=' + qgetenv(name) + '\n';
    QFile ownFile(folder + "/own.env");
    ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly));
    ownFile.write(own);
    ownFile.close();
    const QString stub = folder + "/stub.sh";
    EXPECT_TRUE(ProgramTextViewer(stub).view(folder + "/viewer.txt"));
    EXPECT_GT(DesktopShellOpen(stub).open(folder, "opener.pdf"), 32);
    EXPECT_TRUE(waitFor([&] {
        return QFile::exists(folder + "/viewer.txt.env") &&
               QFile::exists(folder + "/opener.pdf.env");
    }));
}

namespace {

struct Start {
    const char* name;
    Values users;   // what the user started the program with
    Values own;     // what the program itself runs with
    Values started; // what a program it starts gets
};

// The environment the child starts with is the user's: the engine's variables of this process
// (prepared by its own start) are left out, the case's put in.
void runChild(const Start& start, const TempFolder& folder) {
    QMap<QByteArray, std::optional<QByteArray>> kept;
    for (const char* name : kEngineVariables) {
        kept.insert(name,
                    qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    for (auto value = start.users.constBegin(); value != start.users.constEnd(); ++value)
        qputenv(value.key().toLatin1(), value.value().toUtf8());
    qputenv(kFolderVariable, folder.path().toUtf8());
    const int status = ChildProcess::run(
        QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests",
         "--gtest_filter=StartedProgramEnvironmentInChild.DISABLED_StartsTheViewerAndTheOpener"},
        folder.file("child.log"));
    EXPECT_EQ(status, 0) << folder.read("child.log").toStdString();
    qunsetenv(kFolderVariable);
    for (auto value = kept.constBegin(); value != kept.constEnd(); ++value) {
        if (value.value())
            qputenv(value.key(), *value.value());
        else
            qunsetenv(value.key());
    }
}

} // namespace

TEST(StartedProgramEnvironment, ProgramsGetTheUsersEnvironment) {
    const bool root = ::geteuid() == 0;
    Values engineOwn{{"QT_XCB_GL_INTEGRATION", "none"},
                     {"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"}};
    if (root) engineOwn.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const Values users{{"QT_XCB_GL_INTEGRATION", "xcb_egl"},
                       {"QTWEBENGINE_CHROMIUM_FLAGS", "--enable-logging"},
                       {"QTWEBENGINE_DISABLE_SANDBOX", "1"}};
    Values usersOwn = users;
    usersOwn.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-logging --disable-gpu");
    const Start starts[] = {
        {"nothing set by the user", {}, engineOwn, {}},
        {"the user's own settings", users, usersOwn, users},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        TempFolder folder;
        const QString stub = folder.write(
            "stub.sh", "#!/bin/sh\nenv > \"$1.env.tmp\" && mv \"$1.env.tmp\" \"$1.env\"\n");
        QFile(stub).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        folder.write("viewer.txt", "text");
        folder.write("opener.pdf", "%PDF");
        runChild(start, folder);
        EXPECT_EQ(engineValues(folder.read("own.env")), start.own);
        EXPECT_EQ(engineValues(folder.read("viewer.txt.env")), start.started);
        EXPECT_EQ(engineValues(folder.read("opener.pdf.env")), start.started);
    }
}
