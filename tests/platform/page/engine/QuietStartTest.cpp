// The engine's start says nothing on the terminal about the OpenGL it is told not to use: the
// program says once itself that it draws without it.
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(PageEngineQuietStart, NothingAboutGraphicsTheEngineIsNotAskedToUse) {
    TempFolder folder;
    const QString output = folder.file("child.log");
    // Two previews shown in a process of their own (PageEngineTest.cpp).
    const int status =
        ChildProcess::run(QCoreApplication::applicationFilePath(),
                          {"--gtest_also_run_disabled_tests",
                           "--gtest_filter=PageEngineInChild.DISABLED_TwoPreviewsShowAPage"},
                          output);
    const QByteArray said = folder.read("child.log");
    EXPECT_EQ(status, 0) << said.toStdString();
    EXPECT_EQ(said.count("\nshown: page"), 2) << said.toStdString();
    EXPECT_EQ(said.count("Vantro: the page engine draws without OpenGL"), 1) << said.toStdString();
    for (const char* notice : {"No suitable graphics backend", "GL Type:", "qt.webenginecontext",
                               "Cannot create platform OpenGL context"})
        EXPECT_FALSE(said.contains(notice)) << notice << "\n" << said.toStdString();
}
