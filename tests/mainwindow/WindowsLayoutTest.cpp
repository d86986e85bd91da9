// The first-run guide at each of its stages, the log viewer and the attachment dialogs as the
// user sees them: every caption shown whole and no control lying over another.
#include "mainwindow/WindowSize.h"
#include "mainwindow/frmLog.h"
#include "mainwindow/frmOpenAttachment.h"
#include "mainwindow/frmSaveAttachments.h"
#include "mainwindow/frmWelcome.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/LayoutFacts.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QListWidget>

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

// A box drawn wider than designed, to show its text on this desktop, pushes the label after it
// along: "Days" never lies over the "Keep trying" box. At the size of the first start and larger.
TEST_F(WindowsLayout, TheLoggingPageFrames) {
    for (auto [width, height] : {std::pair{12000.0, 7635.0}, std::pair{21000.0, 14000.0}}) {
        mainwindow::setWindowWidthTwips(w, width);
        mainwindow::setWindowHeightTwips(w, height);
        w.show();
        w.TabStrip1.select(3);
        QApplication::processEvents();
        for (platform::controls::Frame* frame : {&w.Frame4, &w.Frame8, &w.Frame2}) {
            SCOPED_TRACE(testing::Message() << width << " " << frame->name().toStdString());
            ASSERT_TRUE(frame->widget()->isVisible());
            expectTidyLayout(*frame->container());
        }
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

using WindowsAsMetLayout = MainWindowFixture;

TEST_F(WindowsAsMetLayout, LogListShowsItsCaptionsWhole) {
    // Enough logs for the list to scroll, under a profile folder with a long name.
    TempFolder profiles;
    const QString folder = "profiles/The profile of the accounts at the head office/";
    for (int day = 1; day <= 20; ++day)
        profiles.write(folder + QStringLiteral("2024-02-%1pop3.log").arg(day, 2, 10, QChar('0')),
                       "log");
    mainwindow::frmLog viewer(profiles.file(folder));
    viewer.Initalise();
    viewer.show();
    QApplication::processEvents();
    const auto* list = static_cast<const QListWidget*>(viewer.Loglist.widget());
    ASSERT_EQ(list->count(), 20);
    const QStringList cut = cutEntries(*list);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    expectTidyLayout(viewer);
}

TEST_F(WindowsAsMetLayout, TheCameraLiesOverNoList) {
    const struct {
        int tab;
        platform::controls::Image& camera;
        platform::controls::Image& print;
    } pages[] = {{6, w.mView, w.mPrint}, {7, w.mView1, w.mPrint1}};
    for (auto [width, height] : {std::pair{12000.0, 7635.0}, std::pair{21000.0, 14000.0}})
        for (bool preview : {true, false}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height << " preview " << preview);
            mainwindow::setWindowWidthTwips(w, width);
            mainwindow::setWindowHeightTwips(w, height);
            w.show();
            w.PViewMessage[0].setValue(preview ? platform::controls::CheckBox::Checked
                                               : platform::controls::CheckBox::Unchecked);
            for (const auto& page : pages) {
                SCOPED_TRACE(page.tab);
                w.TabStrip1.select(page.tab);
                QApplication::processEvents();
                const QWidget* camera = page.camera.widget();
                ASSERT_TRUE(camera->isVisible());
                // The preview's splitter strip lies under the preview by design: only the
                // pictures are looked at.
                for (const QString& pair : overlappingControls(*camera->parentWidget()))
                    for (const QString& name : pair.split(QStringLiteral(" / ")))
                        EXPECT_TRUE(name != page.camera.name() && name != page.print.name())
                            << pair.toStdString();
                EXPECT_TRUE(camera->parentWidget()->rect().contains(camera->geometry()));
            }
        }
}
