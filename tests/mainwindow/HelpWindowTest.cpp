// The help pages shown in the program's own help window, through the real help service: F1 on
// each tab, links followed inside the window, Back, one window for every page.
#include "platform/HelpWindow.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using testing_support::MainWindowFixture;

namespace {

class HelpWindow : public MainWindowFixture {
protected:
    void SetUp() override {
        const QDir pages(QStringLiteral(VANTRO_SOURCE_DIR "/app/resources/help"));
        ASSERT_TRUE(QDir().mkpath(program.file("help")));
        for (const QString& name : pages.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(pages.filePath(name), program.file("help/" + name)));
        w.show();
    }

    QString page(const QString& name) const { return program.file("help/" + name); }
    static platform::HelpWindow& helpWindow() { return platform::HelpWindow::shared(); }

    // Follows the first link of the page shown, as the keyboard reaches it.
    static void followFirstLink() {
        QTextBrowser* browser = helpWindow().browser();
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_Tab);
        QTest::keyClick(browser, Qt::Key_Return);
    }

    static int helpWindows() {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            count += qobject_cast<platform::HelpWindow*>(top) != nullptr;
        return count;
    }

    platform::ScopedService<platform::HelpOpener> realHelp{
        platform::defaultService<platform::HelpOpener>()};
};

} // namespace

TEST_F(HelpWindow, F1OnEachTabShowsItsPageAndItsLinkOpensInside) {
    const struct {
        int tab;
        const char* page;
        const char* title;
    } tabs[] = {
        {1, "tab_mailboxes.htm", "Mailboxes"}, {2, "tab_format.htm", "Format"},
        {3, "tab_logging.htm", "Logging"},     {4, "tab_filters.htm", "Filters"},
        {5, "tab_misc.htm", "Misc"},           {6, "tab_mail_in.htm", "Mail In"},
        {7, "tab_mail_out.htm", "Mail Out"},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.page);
        w.TabStrip1.select(t.tab);
        QTest::keyClick(&w, Qt::Key_F1);
        ASSERT_TRUE(helpWindow().isVisible());
        EXPECT_EQ(helpWindow().currentPage(), page(t.page));
        EXPECT_EQ(helpWindow().browser()->documentTitle(), t.title);
        EXPECT_TRUE(helpWindow().windowTitle().startsWith(t.title));

        // Each page links back to the contents, shown in the same window; Back returns.
        followFirstLink();
        EXPECT_EQ(helpWindow().currentPage(), page("help_welcome.htm"));
        ASSERT_TRUE(helpWindow().backButton()->isEnabled());
        helpWindow().backButton()->click();
        EXPECT_EQ(helpWindow().currentPage(), page(t.page));
    }
    EXPECT_EQ(helpWindows(), 1);
}

TEST_F(HelpWindow, OneWindowIsReusedAndOutlivesTheMainWindow) {
    QFile::remove(page("tab_format.htm"));
    w.TabStrip1.select(2);
    w.Command4.click(); // a tab whose page is missing shows the contents
    ASSERT_EQ(helpWindow().currentPage(), page("help_welcome.htm"));
    followFirstLink();
    EXPECT_EQ(helpWindow().currentPage(), page("tab_mailboxes.htm"));

    helpWindow().close();
    EXPECT_FALSE(helpWindow().isVisible());
    w.TabStrip1.select(3);
    w.Command4.click();
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_EQ(helpWindow().currentPage(), page("tab_logging.htm"));
    EXPECT_EQ(helpWindows(), 1);

    window.reset();
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_EQ(helpWindow().currentPage(), page("tab_logging.htm"));
}
