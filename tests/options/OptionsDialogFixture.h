#pragma once
// A program folder with the "Default" profile, scripted dialogs and help, and a main window of
// mailbox rows, for the tests of the screening dialogs.

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "options/OptionsHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHelpOpener.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QWidget>
#include <functional>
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

    // Runs `save` with every rename onto the profile file `name` failing: one critical message
    // names the file, and `dialog` stays open.
    void expectUnsavedReported(const QWidget& dialog, const std::function<void()>& save,
                               const QString& name) {
        SCOPED_TRACE(name.toStdString());
        dialogs.shown.clear();
        FaultyFileSystem fs;
        platform::ScopedService<platform::FileSystem> useFs(fs);
        fs.failOn(FsOp::Rename, name);
        save();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.contains(profileFile(name)));
        EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbCritical);
        EXPECT_TRUE(dialog.isVisible());
    }

    TempFolder program;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeHelpOpener help;
    platform::ScopedService<platform::HelpOpener> useHelp{help};
    MailboxRowsWindow main;
};

} // namespace testing_support
