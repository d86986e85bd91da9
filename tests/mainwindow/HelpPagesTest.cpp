// The help pages shipped with the program: every page of the topic table, their links, the
// captions of the main window's tabs that the tab pages explain, and the captions every page
// names, which must be on the window whose Help opens it.
#include "core/ShowHelp.h"
#include "mainwindow/MessagePreview.h"
#include "mainwindow/OtherWindows.h"
#include "store/MessageStatus.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/WhenModalOpens.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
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

// The Mail Out page says which messages the toolbar's Edit serves, and the toolbar agrees:
// every kind of row the list can show, drafts alone with Edit.
TEST(HelpPages, TheMailOutPageOffersEditWhereTheToolbarDoes) {
    constexpr int kEditButton = 6;
    for (int code = 0; code <= 12; ++code) {
        const store::MessageStatusInfo* info = store::findStatusInfo(code);
        ASSERT_NE(info, nullptr) << code;
        bool editShown = false;
        for (const mainwindow::PreviewButton& b :
             mainwindow::PreviewToolbar(true, info->caption, ""))
            if (b.number == kEditButton) editShown = b.visible.value_or(false) && b.enabled;
        EXPECT_EQ(editShown, info->caption == mainwindow::kDraftText) << code;
    }
    const QString text = plainText(source(core::HelpPage("Mail Out")));
    // The part of its sentence that names what Edit acts on.
    static const QRegularExpression editClause(QStringLiteral("\\bEdit\\b[^,;.]*"));
    const QRegularExpressionMatch clause = editClause.match(text);
    ASSERT_TRUE(clause.hasMatch()) << text.toStdString();
    EXPECT_TRUE(clause.captured().contains("draft")) << clause.captured().toStdString();
    for (const char* other : {"waiting", "outbox", "sent", "any", "all"})
        EXPECT_FALSE(clause.captured().contains(other, Qt::CaseInsensitive))
            << clause.captured().toStdString();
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
            // A control the window never shows is not the page's to name.
            if (caption.isEmpty() || !area->isAncestorOf(control->widget()) ||
                control->widget()->isHidden())
                continue;
            ++named;
            EXPECT_TRUE(text.contains(caption, Qt::CaseInsensitive))
                << topic.toStdString() << ": \"" << caption.toStdString() << "\"";
        }
        if (topic != "Mail In" && topic != "Mail Out") {
            EXPECT_GT(named, 0) << topic.toStdString();
        }
    }
}

namespace {

// A caption as the user reads it: no mnemonic marks, single blanks, and without the ":" or the
// footnote "*" some captions end with.
QString readable(QString caption) {
    caption.remove(u'&');
    caption = caption.simplified();
    while (caption.endsWith(u':') || caption.endsWith(u'*'))
        caption = caption.chopped(1).trimmed();
    return caption;
}

// The captions a page names: its bold texts and its quoted ones.
QStringList namedCaptions(const QString& html) {
    QStringList named;
    static const QRegularExpression bold(QStringLiteral("<(b|strong)>(.*?)</\\1>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpressionMatch& m : bold.globalMatch(html))
        named.append(readable(plainText(m.captured(2))));
    static const QRegularExpression quoted(QStringLiteral("[\"\u201c]([^\"\u201d]+)[\"\u201d]"));
    for (const QRegularExpressionMatch& m : quoted.globalMatch(plainText(html)))
        named.append(readable(m.captured(1)));
    return named;
}

// The window a widget or a menu entry belongs to; a menu is not a window of its own here.
QWidget* windowOf(QObject* object) {
    for (; object; object = object->parent()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) return widget;
    }
    return nullptr;
}

// Every caption `window` shows at this moment: its visible buttons, labels, frames and tabs, and
// the entries of its menus.
QSet<QString> captionsOn(QWidget* window) {
    QSet<QString> captions;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (windowOf(widget) != window || !widget->isVisibleTo(window)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            captions.insert(readable(button->text()));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            captions.insert(readable(label->text()));
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            captions.insert(readable(frame->title()));
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                captions.insert(readable(tabs->tabText(i)));
    }
    for (QAction* action : window->findChildren<QAction*>())
        if (windowOf(action) == window && !action->isSeparator())
            captions.insert(readable(action->text()));
    captions.remove(QString());
    return captions;
}

QAbstractButton* buttonOn(QWidget* window, const QString& caption) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (windowOf(button) == window && button->isVisibleTo(window) &&
            readable(button->text()) == caption)
            return button;
    return nullptr;
}

QWidgetList shownWindows() {
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) shown.append(window);
    return shown;
}

// The main window with a mailbox and a filter selected, the help pages in its program folder,
// and every window it opens, each asked for its help.
class HelpPagesNameTheirControls : public MainWindowFixture {
protected:
    HelpPagesNameTheirControls() {
        program.copyFolder(kHelp, "help");
        w.lProfile.setCaption("Default");
        ListItem* mailbox = w.Mailboxes.add();
        mailbox->setSubItem(1, "ann@x.org");
        w.Mailboxes.setSelectedItem(mailbox);
        ListItem* filter = w.lFilters.add();
        filter->setSubItem(1, "News");
        filter->setSubItemTag(1, "True,,,,,1");
        w.lFilters.setSelectedItem(filter);
        program.write("profiles/Default/NewsFilter.csv", "True,Email Subject contains,x\r\n");
        w.show();
    }

    // Presses the window's Help on each of its tabs, noting the page it opens and the captions
    // the window shows at that moment.
    void pressHelpOf(QWidget* window) {
        ASSERT_NE(window, nullptr);
        QTabBar* tabs = nullptr;
        for (QTabBar* bar : window->findChildren<QTabBar*>())
            if (windowOf(bar) == window) tabs = bar;
        for (int tab = 0; tab < (tabs ? tabs->count() : 1); ++tab) {
            if (tabs) QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QAbstractButton* helpButton = buttonOn(window, "Help");
            ASSERT_NE(helpButton, nullptr) << window->windowTitle().toStdString();
            const qsizetype before = help.opened.size();
            helpButton->click();
            ASSERT_EQ(help.opened.size(), before + 1) << window->windowTitle().toStdString();
            shownWith[QFileInfo(help.opened.last()).fileName()] += captionsOn(window);
        }
    }

    // The window `open` shows, modeless, checked (with `more` run on it too) and closed again.
    void checkModeless(const std::function<void()>& open,
                       const std::function<void(QWidget*)>& more = {}) {
        const QWidgetList before = shownWindows();
        open();
        QWidget* opened = nullptr;
        for (QWidget* window : shownWindows())
            if (!before.contains(window)) opened = window;
        pressHelpOf(opened);
        if (opened && more) more(opened);
        if (opened) opened->close();
    }

    // The modal dialog `open` runs, checked inside its own loop (with `more` run there too) and
    // closed.
    void checkModal(const std::function<void()>& open,
                    const std::function<void(QWidget*)>& more = {}) {
        bool seen = false;
        testing_support::whenModalOpens([&](QWidget* dialog) {
            seen = true;
            pressHelpOf(dialog);
            if (more) more(dialog);
            dialog->close();
        });
        open();
        EXPECT_TRUE(seen);
    }

    // The modal dialog that `caption` on `window` opens.
    void checkModalFrom(QWidget* window, const QString& caption) {
        QAbstractButton* button = buttonOn(window, caption);
        ASSERT_NE(button, nullptr) << caption.toStdString();
        checkModal([button] { button->click(); });
    }

    // Per page: every caption shown by the windows whose Help opened it (the filter setup and
    // the filter's advanced options share one page).
    QHash<QString, QSet<QString>> shownWith;
};

} // namespace

TEST_F(HelpPagesNameTheirControls, EveryPageAWindowsHelpOpensNamesOnlyCaptionsOfThatWindow) {
    pressHelpOf(&w);
    checkModeless([this] { w.Command7_Click(); });
    checkModeless([this] { w.Advanced_Click(); });
    checkModeless([this] { w.Command3_Click(); });
    checkModeless([this] { w.Options_Click(); });
    checkModeless([this] { w.Quarantine_Click(); },
                  [this](QWidget* screening) {
                      // Its Advanced serves the two screening choices only.
                      QAbstractButton* blockListed = buttonOn(screening, "All except these");
                      ASSERT_NE(blockListed, nullptr);
                      blockListed->click();
                      checkModalFrom(screening, "Advanced");
                  });
    checkModal([this] { w.Command8_Click(); });
    checkModal([this] { mainwindow::ShowFormatAdvancedDialog(w); });
    checkModal([this] { w.Command13_Click(); },
               [this](QWidget* setup) { checkModalFrom(setup, "Advanced"); });

    QSet<QString> pages;
    for (const QString& topic : kTopics)
        pages.insert(core::HelpPage(topic));
    EXPECT_EQ(QSet<QString>(shownWith.keyBegin(), shownWith.keyEnd()), pages);
    for (auto page = shownWith.cbegin(); page != shownWith.cend(); ++page) {
        for (const QString& name : namedCaptions(source(page.key())))
            EXPECT_TRUE(page.value().contains(name))
                << page.key().toStdString() << ": \"" << name.toStdString()
                << "\" is on no window whose Help opens it";
    }
}
