#pragma once
// A program folder with the "Default" profile, scripted dialogs and help, and the main window's
// double, for the tests of the mailbox dialogs.

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "tests/mailboxes/FakeMailboxesHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHelpOpener.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

class MailboxDialogFixture : public ::testing::Test {
protected:
    MailboxDialogFixture() {
        core::setProgramFolder(program.path());
        host.mailboxes = {"ann@x.org", "bob@x.org"};
        host.selected = "ann@x.org";
    }
    ~MailboxDialogFixture() override { core::setProgramFolder({}); }

    // The profile folder's path of `name` (a mailbox's folder, or a file beside it).
    QString profileFile(const QString& name) const { return core::ProfileFolder("Default") + name; }
    QByteArray readProfileFile(const QString& name) const { return readBytes(profileFile(name)); }
    void writeProfileFile(const QString& name, const QByteArray& bytes) {
        program.write("profiles/Default/" + name, bytes);
    }

    // Runs `act` on the modal dialog that the next call opens, once it is shown.
    static void whenModalOpens(std::function<void(QWidget*)> act) {
        QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
    }

    TempFolder program;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeHelpOpener help;
    platform::ScopedService<platform::HelpOpener> useHelp{help};
    FakeMailboxesHost host;
};

} // namespace testing_support
