/*
 * Builds a profile by hand, with an account line, one filter and its rule file, then runs a single
 * pickup on it in this process. The files are written and the host is filled in before
 * CollectMailbox is called. The result comes from the outbox index read back afterwards, not from
 * the call itself.
 */
#include "ForwardPickup.h"

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "platform/HeapReuse.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/support/CountingEngineHost.h"

#include <QDir>
#include <cstdio>

int forwardPickup(const QString& work, int popPort, const QString& user, const QString& password,
                  int smtpPort, const QString& recipient) {
    platform::keepFreedMemoryForReuse(); // as the program's own start does
    core::setProgramFolder(work);
    const QString profile = core::ProfileFolder(work, QStringLiteral("Default"));
    const QString mailbox = user + QStringLiteral("@x.org");
    QDir().mkpath(store::MailboxFolder(profile, mailbox));
    // The two-string arg fills %1 and %2 in one pass, then each single arg takes the lowest number
    // left: the POP3 port lands in %3 and the SMTP port in %4.
    platform::writeLines(profile + mailbox + QStringLiteral("/comms.mhd"),
                         {QStringLiteral("127.0.0.1,%1,%2,127.0.0.1,1,%3,%4,0,1,0,,,")
                              .arg(user, password)
                              .arg(popPort)
                              .arg(smtpPort)});
    // Keeps no status text or row per message, so the run's memory is the engine's own.
    testing_support::CountingEngineHost host;
    host.profileDir = profile;
    host.mailboxes = {mailbox};
    host.setOption(QStringLiteral("PDelete"), 2, QStringLiteral("True"));
    host.filters.push_back({true, QStringLiteral("All"),
                            QStringLiteral(",,") + recipient + QStringLiteral(",,,,,,,,"), mailbox,
                            mailbox});
    // The rule file is looked up by "All", the name the filter above carries, so the two have to
    // change together.
    platform::writeLines(core::ProfileFiles(profile, QStringLiteral("Default")).RuleFile("All"),
                         {QStringLiteral("True,For all messages,on")});
    engine::EngineState state;
    engine::CollectMailbox(host, state, mailbox, false);
    int sent = 0;
    // Lines that do not parse are passed over, and a row counts as sent when its status is the
    // text "10".
    for (const QString& line : platform::readLines(store::OutboxIndex(profile, "Default"))) {
        const std::optional<store::MessageRecord> record = store::MessageRecord::parse(line);
        if (record && record->Status == u"10") ++sent;
    }
    std::fprintf(stderr, "%d rows listed, %d sent\n", host.rows, sent);
    return sent;
}
