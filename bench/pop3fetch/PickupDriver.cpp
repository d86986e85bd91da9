// One whole pickup (CollectMailbox into a fresh profile: pages, side files, attachments,
// records, the one sync before QUIT) as a process of its own, so the benchmark can measure it
// as it measures its peers: wall time, CPU time and peak RSS from outside.
//
//     pop3fetch_pickup PROGRAM_FOLDER PORT USER PASSWORD keep|remove [prepare]
//
// "prepare" makes the profile the pickup reads (its mailbox's settings) and ends: a run made
// without it, on the prepared folder, is the pickup alone. It prints "stored N syncs S pickup T"
// (T: seconds in CollectMailbox, the rest of the process's time being its start and end). Exit
// status 0 when every message listed was stored.
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "platform/FileSystem.h"
#include "platform/HeapReuse.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "tests/support/CountingEngineHost.h"
#include "tests/support/FakeDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <chrono>
#include <cstdio>

namespace {

// The real file system, counting the syncs the pickup asks for.
class CountingFileSystem : public platform::RealFileSystem {
public:
    int syncs = 0;
    bool sync(const QString& path) override {
        ++syncs;
        return RealFileSystem::sync(path);
    }
    bool syncFileSystem(const QString& path) override {
        ++syncs;
        return RealFileSystem::syncFileSystem(path);
    }
};

} // namespace

// A pickup shows no box unless something fails; here there is no screen to show one on, so the
// program's dialogs are a double that answers every box with its default button. Defining them
// here keeps the widgets library out of the process (it is linked with --as-needed): the engine
// itself needs Qt's core library only.
template <>
platform::Dialogs& platform::defaultService<platform::Dialogs>() {
    static testing_support::FakeDialogs noScreen;
    return noScreen;
}

int main(int argc, char** argv) {
    platform::keepFreedMemoryForReuse(); // as the program's own start does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6 && !(args.size() == 7 && args[6] == QLatin1String("prepare"))) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER PORT USER PASSWORD keep|remove [prepare]\n",
                     argv[0]);
        return 2;
    }
    const QString programDir = args[1];
    const bool keep = args[5] == QLatin1String("keep");
    core::setProgramFolder(programDir);
    const QString profile = core::ProfileFolder(programDir, QStringLiteral("Default"));
    const QString mailbox = QStringLiteral("bench@x.org");
    if (args.size() == 7) {
        const bool made = QDir().mkpath(store::MailboxFolder(profile, mailbox)) &&
                          QDir().mkpath(programDir + QStringLiteral("/temp")) &&
                          platform::writeLines(profile + mailbox + QStringLiteral("/comms.mhd"),
                                               {QStringLiteral("127.0.0.1,%1,%2,s,%3,%4")
                                                    .arg(args[3], args[4])
                                                    .arg(keep ? 1 : 0)
                                                    .arg(args[2])});
        return made ? 0 : 1;
    }
    CountingFileSystem fs;
    platform::ScopedService<platform::FileSystem> useFs(fs);
    testing_support::CountingEngineHost host;
    host.profileDir = profile;
    host.mailboxes = {mailbox};
    host.setOption(QStringLiteral("PDelete"), 2, QStringLiteral("True"));
    engine::EngineState state;
    const auto start = std::chrono::steady_clock::now();
    engine::CollectMailbox(host, state, mailbox, true);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("stored %d syncs %d pickup %.4f\n", host.rows, fs.syncs, seconds);
    return host.rows > 0 ? 0 : 1;
}
