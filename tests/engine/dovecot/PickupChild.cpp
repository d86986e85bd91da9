// One pickup of one mailbox with no window, as its own program, so a test can kill it at any
// moment: pickup_child <program folder> <mailbox>. The profile is the program folder's Default.
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "tests/support/RecordingEngineHost.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QString mailbox = QString::fromLocal8Bit(argv[2]);
    core::setProgramFolder(programFolder);
    testing_support::RecordingEngineHost host;
    host.profileDir = core::ProfileFolder(programFolder, QStringLiteral("Default"));
    host.mailboxes = {mailbox};
    host.setOption(QStringLiteral("PDelete"), 2, QStringLiteral("True")); // kept for ever
    engine::EngineState state;
    engine::CollectMailbox(host, state, mailbox, true);
    return host.downloadStatus().isEmpty() ? 1 : 0;
}
