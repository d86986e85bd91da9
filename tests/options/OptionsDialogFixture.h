#pragma once
// A program folder with the "Default" profile, scripted dialogs and help, and a main window of
// mailbox rows, for the tests of the screening dialogs.

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "options/OptionsHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHelpOpener.h"
#include "tests/support/TempFolder.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

class MailboxRowsWindow : public QWidget, public options::OptionsHost {
public:
    QList<core::MailboxRecord> rows;

    platform::controls::ControlView* optionControl(const QString&, int) override { return nullptr; }
    QList<core::MailboxRecord> mailboxRows() override { return rows; }
    QWidget* ownerWindow() override { return this; }
};

class OptionsDialogFixture : public ::testing::Test {
protected:
    OptionsDialogFixture() {
        core::setProgramFolder(program.path());
        program.write("profiles/Default/.keep", "");
        main.rows = {{true, "ann@x.org"}, {false, "Ann@x.org"}, {true, "bob@x.org"}};
    }
    ~OptionsDialogFixture() override { core::setProgramFolder({}); }

    QString profileFile(const QString& name) const { return core::ProfileFolder("Default") + name; }
    QByteArray readProfileFile(const QString& name) const { return readBytes(profileFile(name)); }
    void writeProfileFile(const QString& name, const QByteArray& bytes) {
        program.write("profiles/Default/" + name, bytes);
    }

    TempFolder program;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeHelpOpener help;
    platform::ScopedService<platform::HelpOpener> useHelp{help};
    MailboxRowsWindow main;
};

} // namespace testing_support
