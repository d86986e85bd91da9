// The help pages shipped with the program: every page of the topic table, their links, and the
// captions of the main window's tabs that the tab pages explain.
#include "core/ShowHelp.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

using namespace platform::controls;
using testing_support::MainWindowFixture;

namespace {

const QString kHelp = QStringLiteral(VANTRO_SOURCE_DIR "/app/resources/help/");

const QStringList kTopics = {"Mailboxes",
                             "Format",
                             "Logging",
                             "Filters",
                             "Misc",
                             "Mail In",
                             "Mail Out",
                             "Scheduler",
                             "Misc ",
                             "Server",
                             "Format Advanced",
                             "Text Squasher",
                             "Edit Filters",
                             "Change Profile",
                             "Attachment Options",
                             "Attachment Sizes",
                             "Attachment Advanced"};

QString source(const QString& page) {
    QFile file(kHelp + page);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QStringList links(const QString& html) {
    QStringList found;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)[^\"]*\""));
    for (const QRegularExpressionMatch& m : href.globalMatch(html))
        found.append(m.captured(1));
    return found;
}

// The page's text as the reader sees it: tags gone, entities read, blanks collapsed.
QString plainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString captionOf(Control* control) {
    QString caption;
    if (auto* box = dynamic_cast<CheckBox*>(control)) caption = box->caption();
    if (auto* option = dynamic_cast<OptionButton*>(control)) caption = option->caption();
    if (auto* button = dynamic_cast<CommandButton*>(control)) caption = button->caption();
    return caption.remove(u'&').simplified();
}

} // namespace

TEST(HelpPages, EveryTopicHasAShippedPageWithATitleAndTheWayBackToTheContents) {
    const QStringList fromWelcome = links(source("help_welcome.htm"));
    for (const QString& topic : kTopics) {
        const QString page = core::HelpPage(topic);
        const QString html = source(page);
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        EXPECT_TRUE(QRegularExpression("<title>\\s*\\S[^<]*</title>").match(html).hasMatch())
            << page.toStdString();
        EXPECT_TRUE(links(html).contains("help_welcome.htm")) << page.toStdString();
        EXPECT_TRUE(fromWelcome.contains(page)) << page.toStdString();
    }
}

TEST(HelpPages, EveryLinkBetweenThePagesLeadsToAShippedPage) {
    const QStringList pages = QDir(kHelp).entryList({"*.htm"}, QDir::Files);
    ASSERT_GE(pages.size(), 18);
    for (const QString& page : pages) {
        for (const QString& target : links(source(page))) {
            if (target.startsWith("http")) continue;
            EXPECT_TRUE(pages.contains(target))
                << page.toStdString() << " -> " << target.toStdString();
        }
    }
}

class HelpPagesOfTheTabs : public MainWindowFixture {};

TEST_F(HelpPagesOfTheTabs, EachTabsPageNamesEveryOptionAndButtonOnThatTab) {
    for (int page = 0; page < w.TabStrip1.tabCount(); ++page) {
        const QString topic = w.TabStrip1.caption(page + 1);
        const QString text = plainText(source(core::HelpPage(topic)));
        ASSERT_FALSE(text.isEmpty()) << topic.toStdString();
        QWidget* area = w.Frame1[page].widget();
        int named = 0;
        for (Control* control : w.Controls.all()) {
            const QString caption = captionOf(control);
            if (caption.isEmpty() || !area->isAncestorOf(control->widget())) continue;
            ++named;
            EXPECT_TRUE(text.contains(caption, Qt::CaseInsensitive))
                << topic.toStdString() << ": \"" << caption.toStdString() << "\"";
        }
        if (topic != "Mail In" && topic != "Mail Out") {
            EXPECT_GT(named, 0) << topic.toStdString();
        }
    }
}
