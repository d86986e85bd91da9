// The first-run guide at each of its stages, the log viewer and the attachment dialogs as the
// user sees them: every caption shown whole and no control lying over another.
#include "mainwindow/frmLog.h"
#include "mainwindow/frmOpenAttachment.h"
#include "mainwindow/frmSaveAttachments.h"
#include "mainwindow/frmWelcome.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/LayoutFacts.h"
#include "tests/support/TempFolder.h"

using namespace testing_support;

using WindowsLayout = MainWindowFixture;

TEST_F(WindowsLayout, TheFirstRunGuideAtEachStage) {
    const QString longError = "The server refused the password for the mailbox "
                              "someone.with.a.long.name@mail.example.com: -ERR [AUTH] "
                              "Authentication failed, try again later";
    for (const auto& [stage, error] : {std::pair{0, QString()},
                                       {1, QString()},
                                       {2, QString()},
                                       {3, QString()},
                                       {3, longError}}) {
        SCOPED_TRACE(stage);
        w.engineState.sWelcomeError = error;
        mainwindow::frmWelcome guide(w);
        guide.Initalise(stage);
        guide.show();
        expectTidyLayout(guide);
    }
}

TEST_F(WindowsLayout, TheLogViewer) {
    TempFolder profile;
    profile.write("2024-02-28pop3.log", "log");
    mainwindow::frmLog viewer(profile.path() + "/");
    viewer.Initalise();
    viewer.show();
    expectTidyLayout(viewer);
}

TEST_F(WindowsLayout, TheAttachmentDialogs) {
    TempFolder stored;
    const QString file = stored.write("report.pdf", "contents");
    mainwindow::frmSaveAttachments save;
    save.Initalise({{"report.pdf", file}}, {" report.pdf (1 KB)"});
    save.show();
    expectTidyLayout(save);
    mainwindow::frmOpenAttachment warning;
    warning.Initalise(file, "report.pdf", "pdf");
    warning.show();
    expectTidyLayout(warning);
}
