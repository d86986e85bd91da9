// A user holding an arrow key over heavy mail: one navigation every 30 ms over two letters of
// 8 MB. The view prepares one page at a time (a newer one supersedes it, as the preparer's own
// test shows), so the process's memory stays bounded, and once the user moves on to an ordinary
// page the memory goes back to the system.
#include "platform/page/WebPageView.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WebPageWait.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

TEST(PreviewNavigations, AHeldArrowKeyOverHeavyMailStaysBoundedAndGivesMemoryBack) {
    TempFolder folder;
    const QString heavy[] = {
        folder.write("m1.htm", cyrillicLetter(8 * 1000 * 1000)),
        folder.write("m2.htm",
                     QByteArray("<p>An ordinary line of a long letter, in plain words.</p>\r\n")
                             .repeated(8 * 1000 * 1000 / 60) +
                         "<p>The last line</p>"),
    };
    const QString ordinary = folder.write("m3.htm", "<p>An ordinary message</p>");
    WebPageView view;
    view.widget()->resize(600, 400);
    view.widget()->show();
    ASSERT_EQ(showPage(view, ordinary), Showing::Page);
    const qint64 startKb = statusKb("VmRSS");
    resetPeak();

    for (int i = 0; i < 40; ++i) {
        view.navigate(heavy[i % 2]);
        QTest::qWait(30); // the key's repeat
    }
    ASSERT_EQ(showPage(view, ordinary), Showing::Page);
    EXPECT_EQ(engineText(view).trimmed(), "An ordinary message");
    const qint64 peakKb = statusKb("VmHWM");
    EXPECT_LT(peakKb, 500 * 1024) << "peak resident kB";
    const auto fellBack = [&] { return statusKb("VmRSS") <= startKb + 150 * 1024; };
    EXPECT_TRUE(QTest::qWaitFor(fellBack, 30000))
        << "resident kB " << statusKb("VmRSS") << ", at the start " << startKb;
}
