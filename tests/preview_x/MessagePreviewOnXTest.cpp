// vantro run as a whole on a real X display (Xvfb): a received message whose inline image is a
// 64 x 64 square of one colour, previewed in the main window, shows that colour on the screen.
// The grabbed screen is kept in the build folder for a person to look at.
#include "core/ProfileFiles.h"
#include "core/ProfileLists.h"
#include "core/ProgramFolder.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/FakeSessionPickup.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/WebPageWait.h"
#include "tests/support/XvfbServer.h"

#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <pwd.h>

using namespace testing_support;

namespace {

const QColor kSquare(0, 160, 80); // the colour of the fixture's inline image

QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The smallest rectangle holding every pixel of `colour`, and how many there are.
struct Patch {
    QRect box;
    int pixels = 0;
};
Patch patchOf(const QImage& shot, const QColor& colour) {
    Patch patch;
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != wanted) continue;
            patch.box |= QRect(x, y, 1, 1);
            ++patch.pixels;
        }
    }
    return patch;
}

class MessagePreviewOnX : public ProgramRun {
protected:
    ~MessagePreviewOnX() override { core::setProgramFolder({}); }

    // Two copies of the message, stored as the pickup stores them, and the Mail In page with its
    // preview on screen at the start.
    void prepareMailIn() {
        core::setProgramFolder(program.path());
        RecordingEngineHost host;
        host.profileDir = core::ProfileFolder(QStringLiteral("Default"));
        const QByteArray raw = readBytes(fixturePath(QStringLiteral("mime/inline-square.eml")));
        for (const char* uid : {"square-1", "square-2"})
            ASSERT_FALSE(storeAsPickedUp(host, QStringLiteral("anna@example.org"), raw, uid,
                                         program.file(QStringLiteral("work")))
                             .isEmpty());
        program.write(QStringLiteral("profiles/Default/Default.prf"), "PViewMessage,0,1\r\n");
        // A mailbox and a filter, so that the first-run guide stays away from the screen.
        const auto files = core::ProfileFiles::of(QStringLiteral("Default"));
        const core::MailboxRecord mailbox{true, QStringLiteral("anna@example.org")};
        ASSERT_TRUE(core::WriteMailboxList(files.MailboxList(), {mailbox}));
        ASSERT_TRUE(core::WriteProfileFilters(
            files.ProfileFilters(),
            {{true, QStringLiteral("Green"), {}, mailbox.MailboxName, mailbox.MailboxName}}));
        store(QStringLiteral("Settings/TabStrip1"), QStringLiteral("6"));
    }

    QString mainWindow() const {
        QString window;
        waitFor([&] {
            window = xdotool({"search", "--onlyvisible", "--name", "^  Vantro$"});
            return !window.isEmpty();
        });
        return window;
    }

    // The user clicks into the list, below its rows (the upper part of the page holds the list),
    // and moves to a row with the keyboard; true once the message's square is on the screen,
    // which `shot` then holds.
    bool selectTheMessage(const QString& window, QImage* shot) const {
        const QStringList size = xdotool({"getwindowgeometry", "--shell", window}).split('\n');
        const int width = size.filter(QStringLiteral("WIDTH=")).value(0).section('=', 1).toInt();
        const int height = size.filter(QStringLiteral("HEIGHT=")).value(0).section('=', 1).toInt();
        xdotool({"mousemove", "--window", window, QString::number(width * 45 / 100),
                 QString::number(height * 30 / 100), "click", "1"});
        xdotool({"key", "--window", window, "Down"});
        // The page engine starts for it: on a busy machine that takes minutes.
        return waitFor(
            [&] {
                *shot = grabScreen();
                return patchOf(*shot, kSquare).pixels >= 64 * 64;
            },
            kPageOutcomeMs);
    }
};

} // namespace

TEST_F(MessagePreviewOnX, TheInlineImageFillsItsPlaceOnTheScreen) {
    prepareMailIn();
    ChildProcess child;
    start(child);
    const QString window = mainWindow();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(patchOf(grabScreen(), kSquare).pixels, 0) << "shown before it was chosen";

    QImage shot;
    const bool shown = selectTheMessage(window, &shot);
    // Kept whatever it shows: when the square is missing, the picture says what was there.
    const QString picture = QStringLiteral(VANTRO_BUILD_DIR "/message-preview-square.png");
    EXPECT_TRUE(shot.save(picture)) << picture.toStdString();
    ASSERT_TRUE(shown) << "the square never showed";
    const Patch square = patchOf(shot, kSquare);
    EXPECT_EQ(square.box.size(), QSize(64, 64));
    EXPECT_EQ(square.pixels, 64 * 64);
    EXPECT_TRUE(stop(child));
}

namespace {

// The page engine's processes that run as `uid`: their command lines, and whether each runs
// under a seccomp filter, as the engine's renderers do inside its sandbox.
struct EngineProcess {
    QString commandLine;
    bool filtered = false;
};
QList<EngineProcess> engineProcessesOf(uid_t uid) {
    QList<EngineProcess> found;
    for (const QFileInfo& entry : QDir("/proc").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.ownerId() != uid) continue;
        QFile cmdline(entry.filePath() + "/cmdline");
        QFile status(entry.filePath() + "/status");
        if (!cmdline.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) continue;
        const QString line = QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' '));
        if (!line.contains("QtWebEngineProcess")) continue;
        found.append({line, status.readAll().contains("Seccomp:\t2")});
    }
    return found;
}

// The system's password file with `user`'s home set to `home`.
QByteArray passwdWithHome(const QByteArray& user, const QString& home) {
    QFile file("/etc/passwd");
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray out;
    for (QByteArray line : file.readAll().split('\n')) {
        QList<QByteArray> fields = line.split(':');
        if (fields.size() == 7 && fields[0] == user) {
            fields[5] = home.toLocal8Bit();
            line = fields.join(':');
        }
        if (!line.isEmpty()) out += line + '\n';
    }
    return out;
}

// Every file and folder under `folder`.
QStringList everythingUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

// As any user but root the engine keeps its sandbox and draws without OpenGL, and once a message
// with a picture is shown neither the home HOME names nor the user's home in the password file
// holds anything new (an OpenGL driver keeps its caches in the latter).
TEST_F(MessagePreviewOnX, AsAUserTheEngineRunsInItsSandboxAndWritesNothingHome) {
    prepareMailIn();
    TempFolder home;
    TempFolder passwdHome;
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_TRUE(nobody);
    for (const QString& folder : {program.path(), config.path(), home.path(), passwdHome.path()}) {
        ASSERT_EQ(ChildProcess::run("chown", {"-R", "nobody", folder}, log.file("chown.log")), 0);
        ASSERT_EQ(ChildProcess::run("chmod", {"755", folder}, log.file("chmod.log")), 0);
    }
    // The password file as the program sees it, in a mount namespace of its own, names
    // `passwdHome` as the user's home.
    const QString users = log.write("passwd", passwdWithHome("nobody", passwdHome.path()));
    const QByteArray rootHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    ChildProcess child;
    const bool started = child.start(
        "unshare",
        {"--mount", "sh", "-c",
         "mount --bind \"$0\" /etc/passwd && exec setpriv --reuid=nobody --regid=nogroup "
         "--clear-groups \"$1\"",
         users, program.file("vantro")},
        log.file("run.log"));
    qputenv("HOME", rootHome);
    ASSERT_TRUE(started);
    // Up once its single-instance check has claimed the profile, as start() waits for it.
    ASSERT_TRUE(waitFor([&] { return setting("Running/Runpath") == program.path() + "Default"; }))
        << readAll(log.file("run.log")).toStdString();
    const QString window = mainWindow();
    QImage shot;
    EXPECT_TRUE(selectTheMessage(window, &shot)) << "the square never showed";
    QList<EngineProcess> engine;
    const bool up = waitFor([&] {
        engine = engineProcessesOf(nobody->pw_uid);
        return std::any_of(engine.begin(), engine.end(), [](const auto& p) { return p.filtered; });
    });
    const QByteArray said = readAll(log.file("run.log"));
    EXPECT_TRUE(up) << "no renderer in the sandbox\n" << said.toStdString();
    EXPECT_TRUE(said.contains("the page engine runs with its sandbox on")) << said.toStdString();
    EXPECT_EQ(said.count("the page engine draws without OpenGL"), 1) << said.toStdString();
    for (const EngineProcess& process : engine)
        EXPECT_FALSE(process.commandLine.contains("--no-sandbox"))
            << process.commandLine.toStdString();
    EXPECT_TRUE(stop(child));
    for (const QString& folder : {home.path(), passwdHome.path()}) {
        const QStringList written = everythingUnder(folder);
        EXPECT_TRUE(written.isEmpty()) << written.join('\n').toStdString();
    }
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TempFolder logs;
    XvfbServer xserver;
    if (!xserver.start(logs.file(QStringLiteral("xvfb.log")))) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", xserver.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
