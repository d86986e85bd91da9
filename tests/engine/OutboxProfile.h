#pragma once
// A program folder with the profile "Default", the mailbox "ann" and its Mail Out index, and
// the services a sending run uses, for the tests of ClearOutbox with FakeSmtp and with the real
// component against aiosmtpd.

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/EngineState.h"
#include "engine/OutboxRun.h"
#include "platform/TextFile.h"
#include "store/DayNumber.h"
#include "store/MessagePaths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakeOnline.h"
#include "tests/support/FakeProgramEnd.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QDir>

namespace testing_support {

inline const QString kAcct = QStringLiteral("ann");

struct OutboxProfile {
    TempFolder program;
    FakeEventPump pump;
    platform::ScopedService<platform::EventPump> pumpService{pump};
    FakeClock clock;
    platform::ScopedService<platform::Clock> clockService{clock};
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> dialogsService{dialogs};
    FakeTextViewer viewer;
    platform::ScopedService<platform::TextViewer> viewerService{viewer};
    FakeOnline online;
    platform::ScopedService<platform::Online> onlineService{online};
    FakeProgramEnd programEnd;
    platform::ScopedService<platform::ProgramEnd> endService{programEnd};
    RecordingEngineHost host;
    engine::EngineState state;
    const int today = store::DayNumber(clock.time.date());

    OutboxProfile() {
        core::setProgramFolder(program.path());
        core::setProfileName(QStringLiteral("Default"));
        host.profileDir = core::ProfileFolder(program.path(), QStringLiteral("Default"));
        QDir().mkpath(folder());
        host.setOption(QStringLiteral("PCboKeepTrying"), 0, QStringLiteral("2 Days"));
        host.setOption(QStringLiteral("PUndelivered"), 1, QStringLiteral("True"));
    }
    ~OutboxProfile() { core::setProgramFolder({}); }

    QString profile() const { return host.profileDir; }
    QString index() const { return store::OutboxIndex(profile(), QStringLiteral("Default")); }
    QString scratch() const { return profile() + QStringLiteral("/Default.tmq"); }
    QString folder() const { return store::MailboxFolder(profile(), kAcct); }
    QString errorsFile() const { return program.file(QStringLiteral("mail_errors.txt")); }

    // comms.mhd of "ann": the POP3 fields, then the SMTP server and port (and what follows).
    void comms(const QString& line) const {
        platform::writeLines(folder() + QStringLiteral("comms.mhd"), {line});
    }
    void smtpServer(int port) const {
        comms(QStringLiteral("pop.example,user,pw,127.0.0.1,0,110,%1,0,1,0,True,,").arg(port));
    }
    // The page of a message of "ann".
    void page(const QString& id) const {
        platform::writeLines(folder() + id + QStringLiteral(".htm"), {QStringLiteral("<p>hi</p>")});
    }

    // An index line: `age` days old (empty day for age < 0).
    QString record(const QString& id, const QString& status, int age,
                   const QString& account = kAcct, const QString& from = "me@example.com",
                   const QString& to = "to@example.com") const {
        const QString day = age < 0 ? QString() : QString::number(today - age);
        return QStringList{
            id,  status,    to,  from,   from, QString(), QString(), "html", "Subject%2C " + id,
            "d", QString(), day, account}
            .join(u',');
    }
    // Writes the index, and the page of every record.
    void outbox(const QStringList& lines) const {
        platform::writeLines(index(), lines);
        for (const QString& line : lines)
            page(line.section(u',', 0, 0));
    }
    QStringList indexLines() const { return platform::readLines(index()); }
    // Status and DayNumber fields of the record `id`; empty when it is gone.
    QString field(const QString& id, int n) const {
        for (const QString& line : indexLines())
            if (line.section(u',', 0, 0) == id) return line.section(u',', n, n);
        return QStringLiteral("<gone>");
    }
    QString status(const QString& id) const { return field(id, 1); }
    QString day(const QString& id) const { return field(id, 11); }

    void run(const QString& folderId = QStringLiteral("0"), bool force = false) {
        engine::ClearOutbox(host, state, kAcct, folderId, force);
    }
};

} // namespace testing_support
