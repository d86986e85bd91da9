// The page engine's start in a process of its own: it draws without OpenGL and says so once, and
// where its helper program or its resources are missing the program goes on, the previews show
// the notice with the reason and the log says why, once.
#include "platform/page/WebPageView.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebPageWait.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <cstdio>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

// Run by PageEngine.StartsOrSaysWhyNotOnce in a child of its own (never on its own: its name
// keeps it out of an ordinary run): two previews on screen, each given a page; prints what each
// showed.
TEST(PageEngineInChild, DISABLED_TwoPreviewsShowAPage) {
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), "software");
    TempFolder folder;
    const QString page = folder.write("page.htm", "<p>Body text</p>");
    for (int n = 0; n < 2; ++n) {
        WebPageView view;
        view.widget()->resize(400, 300);
        view.widget()->show();
        const Showing shown = showPage(view, page);
        std::printf("shown: %s\n", shown == Showing::Page ? "page"
                                   : shown == Showing::Notice
                                       ? qPrintable("notice: " + view.noticeText())
                                       : "nothing");
        std::fflush(stdout);
    }
}

namespace {

struct Start {
    const char* variable; // set to a path that holds nothing; none: as installed
    const char* shown;    // what each preview shows
    const char* logged;   // what the log says once
};

QByteArray startInChild(const Start& start, const TempFolder& folder, int* status) {
    const QByteArray nothing = folder.file("nothing").toLocal8Bit();
    if (*start.variable) qputenv(start.variable, nothing);
    const QString output = folder.file("child.log");
    *status = ChildProcess::run(QCoreApplication::applicationFilePath(),
                                {"--gtest_also_run_disabled_tests",
                                 "--gtest_filter=PageEngineInChild.DISABLED_TwoPreviewsShowAPage"},
                                output);
    if (*start.variable) qunsetenv(start.variable);
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PageEngine, StartsOrSaysWhyNotOnce) {
    const Start starts[] = {
        {"", "shown: page", "Vantro: the page engine draws without OpenGL"},
        {"QTWEBENGINEPROCESS_PATH",
         "shown: notice: This message could not be shown: the page engine cannot start: its "
         "helper program is not in ",
         "Vantro: the page engine cannot start: its helper program is not in "},
        {"QTWEBENGINE_RESOURCES_PATH",
         "shown: notice: This message could not be shown: the page engine cannot start: its "
         "resources (qtwebengine_resources.pak) are not in ",
         "Vantro: the page engine cannot start: its resources (qtwebengine_resources.pak) are "
         "not in "},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(*start.variable ? start.variable : "as installed");
        TempFolder folder;
        int status = -1;
        const QByteArray said = startInChild(start, folder, &status);
        EXPECT_EQ(status, 0) << said.toStdString();
        EXPECT_EQ(said.count(QByteArray("\n") + start.shown), 2) << said.toStdString();
        EXPECT_EQ(said.count(start.logged), 1) << said.toStdString();
        if (*start.variable) {
            EXPECT_TRUE(said.contains(folder.file("nothing").toLocal8Bit()));
        }
        EXPECT_EQ(said.count("the page engine draws"), *start.variable ? 0 : 1);
    }
}
