// The mailbox dialogs as the user sees them open: every caption whole, no control over another,
// and the schedule grid's hours readable at the dialog's first size and growing with it.
#include "mailboxes/frmAccountWizard.h"
#include "mailboxes/frmComms.h"
#include "mailboxes/frmCommsSMTP.h"
#include "mailboxes/frmForwardsAdvanced.h"
#include "mailboxes/frmPorts.h"
#include "tests/mailboxes/MailboxDialogFixture.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LayoutFacts.h"

#include <QApplication>
#include <QLayout>
#include <QTableWidget>

using namespace testing_support;
using mailboxes::frmAccountWizard;
using mailboxes::frmComms;
using mailboxes::frmCommsSMTP;
using mailboxes::frmForwardsAdvanced;
using mailboxes::frmPorts;

namespace {

class WindowsAsMetMailboxDialogs : public MailboxDialogFixture {
protected:
    WindowsAsMetMailboxDialogs() { comms.Initalise("Default", "ann@x.org"); }

    // The advanced dialog open on tab `tab` (1: Scheduler, 2: Misc), the schedule switched on.
    frmForwardsAdvanced& advanced(int tab) {
        advancedDialog.Initalise();
        advancedDialog.PScheduleOn[1].setValue(true);
        advancedDialog.TabStrip1.select(tab);
        advancedDialog.TabStrip1_Click();
        advancedDialog.show();
        QApplication::processEvents();
        return advancedDialog;
    }
    frmAccountWizard& wizardAt(int page) {
        wizard.ShowWizardStep(page);
        wizard.show();
        QApplication::processEvents();
        return wizard;
    }

    FakeSettingsStore store;
    platform::ScopedService<platform::SettingsStore> useStore{store};
    frmComms comms{host};
    frmForwardsAdvanced advancedDialog{host};
    frmAccountWizard wizard{host};
};

using WindowsAsMetScheduleGrid = WindowsAsMetMailboxDialogs;

// Lets the window's layout take the size it has now, as it does before it is drawn.
void settle(QWidget& window) {
    QApplication::processEvents();
    if (window.layout()) window.layout()->activate();
    QApplication::processEvents();
}

// The grid's header texts shown cut, as "text: needs N px, has M px".
void expectHeadersWhole(const platform::controls::Grid& grid) {
    const auto* table = static_cast<const QTableWidget*>(grid.widget());
    ASSERT_TRUE(table->isVisible());
    const QStringList cut = cutCells(*table);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    EXPECT_EQ(table->item(0, 1)->text(), "00");
    EXPECT_EQ(table->item(0, 24)->text(), "23");
}

} // namespace

TEST_F(WindowsAsMetScheduleGrid, HourLabelsAreWholeAndTheGridGrowsWithTheDialog) {
    const struct {
        const char* what;
        std::function<QWidget&()> open;
        platform::controls::Grid& grid;
    } dialogs[] = {
        {"account wizard", [this]() -> QWidget& { return wizardAt(3); }, wizard.Grid},
        {"advanced mailbox setup", [this]() -> QWidget& { return advanced(1); },
         advancedDialog.Grid},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        QWidget& dialog = d.open();
        settle(dialog);
        expectHeadersWhole(d.grid);
        const int gridWidth = d.grid.widget()->width();
        const int hourWidth = d.grid.colWidth(12);
        dialog.resize(dialog.width() + 240, dialog.height());
        settle(dialog);
        EXPECT_GE(d.grid.widget()->width(), gridWidth + 200);
        EXPECT_GE(d.grid.colWidth(12), hourWidth + 200 / 24);
        expectHeadersWhole(d.grid);
        // Every hour as wide as the next, give or take the pixel that does not divide.
        for (int c = 2; c <= 24; ++c)
            EXPECT_LE(std::abs(d.grid.colWidth(c) - d.grid.colWidth(1)), 1) << c;
    }
}

TEST_F(WindowsAsMetMailboxDialogs, ServerSettings) {
    comms.show();
    QApplication::processEvents();
    expectTidyLayout(comms);
}

TEST_F(WindowsAsMetMailboxDialogs, Ports) {
    frmPorts ports(comms);
    ports.Initalise("110", "25", "0", "0");
    ports.show();
    QApplication::processEvents();
    expectTidyLayout(ports);
}

TEST_F(WindowsAsMetMailboxDialogs, SmtpLogon) {
    frmCommsSMTP logon(comms);
    logon.Initalise("False", "l", "p");
    logon.show();
    QApplication::processEvents();
    expectTidyLayout(logon);
}

TEST_F(WindowsAsMetMailboxDialogs, AccountWizardPages) {
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        expectTidyLayout(wizardAt(page));
    }
}

TEST_F(WindowsAsMetMailboxDialogs, AdvancedMailboxTabs) {
    for (int tab : {1, 2}) {
        SCOPED_TRACE(tab);
        expectTidyLayout(advanced(tab));
    }
}
