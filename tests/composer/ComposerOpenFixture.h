/*
 * Prepares the disk and the screen so that a test can open the composer as a user would and then
 * look inside it. The constructor registers the fixture's own composer as the window to open, so
 * what the main window's commands fill is the same object the tests read. A test first calls
 * addMessage, which stores a page and selects its row, and then runs a command that works on that
 * selection. Pages and side files live in account folders under profile(), while index() is the
 * Mail Out index that saving rewrites.
 */
#pragma once
// A main window with one profile, its mailboxes and message lists, and the composer on the
// editor double, reached through the main window's Reply, Forward and Edit.

#include "composer/OpenComposer.h"
#include "composer/frmMessage.h"
#include "core/ProfileFiles.h"
#include "mainwindow/MessageListAdapter.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHtmlEditor.h"

#include <QDir>
#include <QFile>

namespace testing_support {

class ComposerOpenFixture : public MainWindowFixture {
protected:
    ComposerOpenFixture() {
        composer::InstallComposerOpener();
        // The members are already built when this body runs, so the address of the composer is
        // valid here.
        composer::UseComposerWindow(&composer);
        w.lProfile.setCaption(core::ProfileName());
        QDir().mkpath(profile());
        // Two accounts let a test save through a different one than the message came from.
        for (const char* name : {"home", "work"}) {
            w.Mailboxes.addRows(1, [&](platform::controls::ListItem& row, int) {
                row.setSubItem(1, QString::fromLatin1(name));
            });
            // The name is appended directly, so the profile folder has to end in a separator.
            QDir().mkpath(profile() + QString::fromLatin1(name));
        }
    }
    // The pointer is cleared while the composer still exists, because members are destroyed after
    // this body.
    ~ComposerOpenFixture() override { composer::UseComposerWindow(nullptr); }

    static QString profile() { return core::ProfileFolder(); }
    static QString index() { return store::OutboxIndex(profile(), core::ProfileName()); }

    // A stored message: its record's row in the list named `list`, selected on screen, and its
    // page (unless `page` is false).
    store::MessageRecord addMessage(const QString& list, const QString& line, bool page = true) {
        // The result of parse is dereferenced unchecked, so callers must pass a complete index
        // line.
        store::MessageRecord record = *store::MessageRecord::parse(line);
        if (page) write(store::MessageBodyFile(profile(), record), "<p>body</p>");
        showTab(list);
        platform::controls::ListView& view = list == store::kMailIn ? w.ListView2 : w.ListView1;
        mainwindow::MessageListAdapter(view).addRow(store::MessageListRow::of(record));
        // Items are numbered from 1, so the item at count() is the row just added.
        view.setSelectedItem(view.item(view.count()));
        return record;
    }
    void showTab(const QString& caption) {
        for (int i = 0; i < 8; ++i)
            if (w.TabStrip1.caption(i) == caption) w.TabStrip1.select(i);
    }
    // A failed ASSERT_TRUE returns from this function only; the test is marked as failed but runs
    // on.
    static void write(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // A file that cannot be opened gives a text of its own, so it is not mistaken for an empty
    // file.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Writes seven lines: an empty attachment block, then To, Cc and Bcc in that order between
    // their markers. An empty recipient still takes up its line.
    static void writeRecipients(const QString& account, const QString& id, const QString& to,
                                const QString& cc, const QString& bcc) {
        write(store::MessageDataFile(profile(), account, id),
              platform::encodeLines({"--- ATTACHMENT HEADERS ---", "--- END ATTACHMENT HEADERS ---",
                                     "--- MESSAGE RECIPRIENTS ---", to, cc, bcc,
                                     "--- END MESSAGE RECIPRIENTS ---"}));
    }

    // Fixes today at 14/03/2026, the date that saved records are expected to carry. The order of
    // the members matters too: the composer takes the editor's address, so the editor comes first.
    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    platform::ScopedService<platform::Clock> clockInstalled{clock};
    FakeHtmlEditor editor;
    composer::frmMessage composer{&editor};
};

// A received message and an outbox message, as index lines.
inline const QString kReceived =
    QStringLiteral("m1,2,home,bob@example.com,,,,html,Hello,01/03/2026,,8500,home");
// The empty field just before 8500 is the attachment list; tests fill it by replacing ",,8500".
inline const QString kDraft =
    QStringLiteral("d1,5,carol@example.com,home,home,,,html,Plan,01/03/2026,,8500,home");

} // namespace testing_support
