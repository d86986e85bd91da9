#pragma once
// A copy of the fixture profile "MessageLists" (3 Mail In records, a line of 12 fields, 4 Mail
// Out records and their message files), with both lists, a recording main window and the
// services the lists use put in place. Today is 14 March 2026, DayNumber 8467.

#include "store/MessageLists.h"
#include "store/MessagePaths.h"
#include "tests/store/MessageListFakes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

namespace testing_support {

inline constexpr int kToday = 8467;

struct MessageListProfile {
    TempFolder dir;
    FakeClock clock;
    FakeEventPump pump;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Clock> useClock{clock};
    platform::ScopedService<platform::EventPump> usePump{pump};
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeListHost host;
    FakeMessageList mailIn;
    FakeMessageList mailOut;
    store::MessageLists lists{host, mailIn, mailOut};

    MessageListProfile() {
        host.folder = dir.copyFolder(fixturePath("profiles/MessageLists"), "profiles/MessageLists");
        host.profile = "MessageLists";
    }

    QString inboxPath() const { return store::InboxIndex(host.folder, host.profile); }
    QString outboxPath() const { return store::OutboxIndex(host.folder, host.profile); }
    QByteArray inbox() const { return readBytes(inboxPath()); }
    QByteArray outbox() const { return readBytes(outboxPath()); }

    // Every file of the profile with its bytes, by path within the profile.
    QMap<QString, QByteArray> files() const {
        QMap<QString, QByteArray> out;
        QDirIterator it(host.folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out.insert(QDir(host.folder).relativeFilePath(path), readBytes(path));
        }
        return out;
    }
    // The message files in a mailbox folder, by name.
    QStringList messageFiles(const QString& mailbox) const {
        return QDir(host.folder + "/" + mailbox).entryList(QDir::Files, QDir::Name);
    }

    // The user deletes the rows of `ids` in the Mail In list on screen while a run (a pickup or
    // a send) holds the index files.
    void deleteDuringARun(const QStringList& ids) {
        host.running = true;
        mailIn.select(ids);
        lists.DeleteMessages("");
        host.running = false;
    }

    // Adds a line to the Mail In index.
    void appendToInbox(const QByteArray& line) {
        dir.write("profiles/MessageLists/MessageLists.mhd", inbox() + line + "\r\n");
    }
    // A second message "in1", in bob's mailbox (an Id is unique within one mailbox only), shown
    // as row 4 of Mail In.
    void addBobsIn1() {
        appendToInbox("in1,4,bob@example.test,q@q.test,,,,html,Other,D,,8464,bob@example.test");
        lists.ShowList("Mail In");
    }

    void showBoth() {
        lists.ShowList("Mail In");
        lists.ShowList("Mail Out");
    }
};

// The Ids of an index file's lines, in order (the first field of every line).
inline QStringList indexIds(const QByteArray& index) {
    QStringList ids;
    for (const QByteArray& line : index.split('\n'))
        if (!line.trimmed().isEmpty()) ids.append(QString::fromUtf8(line.split(',').first()));
    return ids;
}

} // namespace testing_support
