#pragma once
// A program folder with the "Default" profile, scripted dialogs and help, and the main window's
// double with the filter "News" selected, for the tests of the filter dialogs.

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "tests/filters/FakeFiltersHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeHelpOpener.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace testing_support {

class FilterDialogFixture : public ::testing::Test {
public:
    FilterDialogFixture() {
        core::setProgramFolder(program.path());
        QDir().mkpath(core::ProfileFolder("Default"));
        host.mailboxes = {"ann@x.org", "bob@x.org", "cy@x.org"};
        host.filter = core::FilterRecord{true, "News", "", "", ""};
    }
    ~FilterDialogFixture() override { core::setProgramFolder({}); }

    TempFolder program;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeHelpOpener help;
    platform::ScopedService<platform::HelpOpener> useHelp{help};
    FakeFiltersHost host;
};

} // namespace testing_support
