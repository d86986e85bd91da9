/*
 * Checks the main window's frame: its tabs and pages, where its controls sit, their design state,
 * the option handlers, menus, timers and F1 help. Each test drives the window's own controls or
 * loads a profile, then reads back the state the handlers left or what the fixture's doubles
 * recorded. Tabs count from 1 and pages from 0, so tab n belongs to Frame1[n - 1]. A control's
 * visible() tells its own state and can be true in a window that was never shown, so only the
 * tests that need real geometry, clicks or keys call show(). The three helpers turn controls,
 * menus and files into plain strings that can be compared in one step.
 */
#include "core/OptionFile.h"
#include "mainwindow/WindowSize.h"
#include "platform/Twips.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>

using namespace platform::controls;
using testing_support::MainWindowFixture;

namespace {

// Gives these tests their own suite name. The test framework builds a new fixture for each test,
// so each starts with a fresh window and program folder and no test depends on another's order.
class MainWindowFrame : public MainWindowFixture {};

// The caption is read through the concrete type, one cast after another. A control of none of the
// five types yields an empty string, which is why lists, splitters and combo boxes stand with ""
// in the table of captions below.
QString captionOf(const Control* control) {
    if (auto* c = dynamic_cast<const CheckBox*>(control)) return c->caption();
    if (auto* c = dynamic_cast<const OptionButton*>(control)) return c->caption();
    if (auto* c = dynamic_cast<const CommandButton*>(control)) return c->caption();
    if (auto* c = dynamic_cast<const Label*>(control)) return c->caption();
    if (auto* c = dynamic_cast<const Frame*>(control)) return c->caption();
    return {};
}

// Every item of a menu, submenus' items after their submenu, as "name=caption" ("-" for a
// separator).
QStringList itemsOf(const QMenu* menu, const QString& prefix = {}) {
    // The walk goes depth first in menu order, so comparing the result also checks the order of
    // the items and not just their presence.
    QStringList items;
    for (const QAction* action : menu->actions()) {
        // The text is taken as set, with its access-key mark: the item "All" comes out as
        // "mnuFileCollectAll=&All".
        items.append(prefix + action->objectName() + u'=' +
                     (action->isSeparator() ? QStringLiteral("-") : action->text()));
        // The prefix grows with each level, so an item one level down reads
        // "mnuViewSub>mnuViewHeld=Unmatched" and cannot be taken for one of the top level. A
        // submenu without items adds nothing beyond its own entry.
        if (const QMenu* sub = action->menu<QMenu*>())
            items += itemsOf(sub, prefix + action->objectName() + u'>');
    }
    return items;
}

QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // A file that ends with a line break splits into one empty piece too many: "a\r\nb\r\n" gives
    // "a", "b" and "". Just that one piece is dropped, so a blank line before the end still shows
    // up as a difference.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

TEST_F(MainWindowFrame, HasItsCaptionSevenTabsAndHiddenPages) {
    // The two leading blanks belong to the title.
    EXPECT_EQ(w.windowTitle(), "  Vantro");
    QStringList tabs;
    for (int tab = 1; tab <= w.TabStrip1.tabCount(); ++tab)
        tabs.append(w.TabStrip1.caption(tab));
    EXPECT_EQ(tabs, QStringList({"Mailboxes", "Format", "Logging", "Filters", "Misc", "Mail In",
                                 "Mail Out"}));
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 1);
    EXPECT_EQ(w.Frame1.indexes(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    // Tab 1 is already the selected one, yet its page stays hidden until a tab is selected by code
    // or by the user.
    for (int i : w.Frame1.indexes())
        EXPECT_FALSE(w.Frame1[i].visible()) << i;
}

TEST_F(MainWindowFrame, EachTabShowsItsPageAndItsBottomRow) {
    // From every tab to every tab, so no state of the tab left behind can leak through.
    for (int from = 1; from <= 7; ++from) {
        // The 49 pairs include the seven where both tabs are the same, so selecting a tab twice is
        // covered as well.
        for (int to = 1; to <= 7; ++to) {
            w.TabStrip1.select(from);
            w.TabStrip1.select(to);
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            // Each page is checked, not just the expected one, so a page left up from the tab
            // before fails here. For tab 3 only page 2 may be visible.
            for (int i : w.Frame1.indexes())
                EXPECT_EQ(w.Frame1[i].visible(), i == to - 1) << "page " << i;
            // The bottom row changes with the tab: Command12 belongs to tab 3 alone, the two
            // message check boxes to tabs 6 and 7.
            EXPECT_EQ(w.Command12.visible(), to == 3);
            EXPECT_EQ(w.PViewMessage[0].visible(), to == 6 || to == 7);
            EXPECT_EQ(w.PViewDetails[0].visible(), to == 6 || to == 7);
        }
    }
}

TEST_F(MainWindowFrame, SelectingTheSelectedTabShowsItsPage) {
    // Makes sure that the next call is no change of tab. The page must come up even so; a handler
    // that ran on changes alone would leave the window without a page at the start.
    ASSERT_EQ(w.TabStrip1.selectedIndex(), 1);
    w.TabStrip1.select(1);
    EXPECT_TRUE(w.Frame1[0].visible());
}

TEST_F(MainWindowFrame, TheUsersClickOnATabShowsItsPage) {
    w.show();
    // The cast is unchecked and holds only as long as the strip's widget is a QTabBar. Its tabRect
    // counts from 0, so the rectangle of index 2 is that of tab 3, "Logging".
    auto* bar = static_cast<QTabBar*>(w.TabStrip1.widget());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(w.TabStrip1.selectedIndex(), 3);
    EXPECT_TRUE(w.Frame1[2].visible());
    EXPECT_TRUE(w.Command12.visible());
    // The widget's own isVisible() also takes its parents into account, so this proves that the
    // button is really on screen. That works only because the window was shown above.
    EXPECT_TRUE(w.Command12.widget()->isVisible());
    // Clicking the selected tab again keeps its page up.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_TRUE(w.Frame1[2].visible());
}

TEST_F(MainWindowFrame, EveryControlSitsOnItsPageWithItsCaption) {
    const struct {
        const char* name;
        int index;
        int page; // -1: outside the pages
        const char* caption;
    } controls[] = {
        {"Frame5", 0, 0, "Mailboxes to collect From (POP3 Accounts) "},
        {"Mailboxes", 0, 0, ""},
        {"Command5", 0, 0, "Add"},
        {"Command6", 0, 0, "Delete"},
        {"Command7", 0, 0, "Server"},
        {"Advanced", 0, 0, "Advanced"},
        {"PTopOfMessage", 0, 1, "Top of message"},
        {"PTopOfMessage", 1, 1, "Bottom of message"},
        {"FMime", 0, 1, "Forward Mail As"},
        {"PAddInfo", 0, 1, "Include Information File"},
        {"PMime", 0, 1, "HTML"},
        {"PMime", 1, 1, "Plain Text"},
        {"PMime", 2, 1, "Original Format"},
        {"Command9", 0, 1, "Advanced"},
        {"PAddHeaders", 0, 1, "Original message Headers "},
        {"PAddDescription", 0, 1, "Reason for Forwarding"},
        {"FSquash", 0, 1, "Text squasher (if forwarding to an SMS phone etc)"},
        {"Command3", 0, 1, "Configure"},
        {"PSquash", 0, 1, "Squash outgoing messages"},
        {"FAttachments", 0, 1, "Attachments"},
        {"Quarantine", 0, 1, "File Types"},
        {"Options", 0, 1, "Max Size"},
        {"PAttachments", 0, 1, "Forward Attachments"},
        {"Frame8", 0, 2, "Keep copies of sent mail"},
        {"PRDelete", 1, 2, "For"},
        {"PCboRDeleteDays", 0, 2, ""},
        {"Label5", 0, 2, "Days"},
        {"PRDelete", 2, 2, "Keep for ever"},
        {"Frame4", 0, 2, "Keep copies of incoming mail"},
        {"PDelete", 1, 2, "For"},
        {"PCboDeleteDays", 0, 2, ""},
        {"Label1", 0, 2, "Days"},
        {"PDelete", 2, 2, "Keep for ever"},
        {"Frame2", 0, 2, "Undelivered Mail"},
        {"Label2", 0, 2, "Keep trying:"},
        {"PCboKeepTrying", 0, 2, ""},
        {"Label3", 0, 2, "Days"},
        {"Label4", 0, 2, "And then: "},
        {"PUndelivered", 0, 2, "Delete it"},
        {"PUndelivered", 1, 2, "Keep it"},
        {"Frame12", 0, 3, " Mail Forwarding Filters "},
        {"lFilters", 0, 3, ""},
        {"Command15", 0, 3, "Add"},
        {"Command13", 0, 3, "Edit"},
        {"Command14", 0, 3, "Delete"},
        {"Command11", 0, 3, "Save/Load"},
        {"Frame10", 0, 4, "Profiles"},
        {"Label11", 0, 4, "Current Profile:"},
        {"lProfile", 0, 4, "Default"},
        {"Command8", 0, 4, "Change"},
        {"Frame9", 0, 4, "Program behaviour"},
        {"PShowProgress", 0, 4, "Show progress window during Send / Receive"},
        {"PShowInTray", 0, 4, "Minimise to System Tray"},
        {"PStartWin", 0, 4, "Start with the desktop"},
        {"Frame7", 0, 4, "Scheduler"},
        {"PAct", 0, 4, "Running"},
        {"Label9", 0, 4, "Connect every"},
        {"PCboRun", 0, 4, ""},
        {"ListView2", 0, 5, ""},
        {"imgSplitter2", 0, 5, ""},
        {"picSplitter2", 0, 5, ""},
        {"mPrint", 0, 5, ""},
        {"mView", 0, 5, ""},
        {"ListView1", 0, 6, ""},
        {"imgSplitter1", 0, 6, ""},
        {"picSplitter1", 0, 6, ""},
        {"mPrint1", 0, 6, ""},
        {"mView1", 0, 6, ""},
        {"Frame3", 0, -1, ""},
        {"Toolbar1", 0, -1, ""},
        {"sbStatusBar", 0, -1, ""},
        {"Command2", 0, -1, "Exit"},
        {"Command4", 0, -1, "Help"},
        {"Command10", 0, -1, "Hide"},
        {"PViewMessage", 0, -1, "Message Window"},
        {"PViewDetails", 0, -1, "Message Details"},
        {"Command12", 0, -1, "Comms Log"},
        {"schedon", 0, -1, ""},
        {"schedoff", 0, -1, ""},
    };
    // The expected page is a Frame1 index. The value -1 equals none of them, so such a control
    // must lie outside every page.
    for (const auto& c : controls) {
        SCOPED_TRACE(testing::Message() << c.name << "(" << c.index << ")");
        const Control* control = w.Controls.find(QString::fromLatin1(c.name), c.index);
        // Stops the test at a control that is not found, as the lines below go through the
        // pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(captionOf(control), QString::fromLatin1(c.caption));
        // Asks all seven pages, so a control placed on a wrong page fails twice: once for the page
        // that lacks it and once for the page that has it. Ancestry is enough; a control may sit
        // in a group frame on the page, as "Command5" may in "Frame5".
        for (int page : w.Frame1.indexes())
            EXPECT_EQ(w.Frame1[page].widget()->isAncestorOf(control->widget()), page == c.page)
                << "page " << page;
    }
    // The previews sit on their message pages; the converters are hidden.
    EXPECT_TRUE(w.Frame1[5].widget()->isAncestorOf(w.Viewer2->widget()));
    EXPECT_TRUE(w.Frame1[6].widget()->isAncestorOf(w.Viewer1->widget()));
    // For these parts isVisible() tells their own state. Another test here expects both viewers to
    // be visible at once although their pages never are, so this check says something even though
    // the window is not shown.
    EXPECT_FALSE(w.HTMLConvert->isVisible());
    EXPECT_FALSE(w.HB->isVisible());
}

TEST_F(MainWindowFrame, EveryPageIsUsableAtTheStoredSize) {
    // The size a first start comes up with, the lists filled as a profile load fills them.
    w.Initalise();
    // Twips are 1/1440 inch, so at 96 dpi, with 15 twips to the pixel, this is a window of 800 by
    // 509 pixels.
    mainwindow::setWindowWidthTwips(w, 12000);
    mainwindow::setWindowHeightTwips(w, 7635);
    w.show();
    for (int tab = 1; tab <= 7; ++tab) {
        w.TabStrip1.select(tab);
        // Lets the layout and show events that the change of tab queued run first. Without this
        // the sizes read below could still be those from before the change.
        QApplication::processEvents();
        for (const Control* control : w.Controls.all()) {
            const QWidget* widget = control->widget();
            // The widget's isVisible() is false for whatever lies on a hidden page, so each page's
            // controls are measured while their own tab is up. Controls that are hidden by design
            // are left out too.
            if (!widget->isVisible()) continue;
            const bool strip = control == &w.imgSplitter1 || control == &w.imgSplitter2;
            SCOPED_TRACE(testing::Message()
                         << "tab " << tab << ", " << control->name().toStdString() << "("
                         << control->index() << ")");
            // A control's position is relative to its parent, which may be a frame within a page.
            // Mapping it to the window gives all controls the same origin, so one rectangle test
            // covers any depth of nesting.
            const QRect placed(widget->mapTo(&w, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(w.rect().contains(placed));
            // Squeezed below its least size, a control cuts off its caption or its entries.
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width());
            // The splitter strips are thin bars with nothing to show.
            if (!strip) {
                EXPECT_GE(widget->height(), widget->minimumSizeHint().height());
            }
        }
    }
}

TEST_F(MainWindowFrame, DesignStateOfTheControlsBesideTheOptions) {
    // These states follow from the design values of the options. Command3 is off because PSquash
    // starts unchecked, and Options is on because PAttachments starts checked. A change to one of
    // those defaults needs a change here too.
    const struct {
        const Control* control;
        bool enabled;
        bool visible;
    } states[] = {
        {&w.Command3, false, true},
        {&w.Options, true, true},
        {&w.Command13, false, true},
        {&w.Command14, false, true},
        {&w.Command6, true, true},
        {&w.Command9, true, false},
        {&w.Command12, true, false},
        {&w.PTopOfMessage[0], true, false},
        {&w.PTopOfMessage[1], true, false},
        {&w.PAddHeaders[0], true, false},
        {&w.PAddDescription[0], true, false},
        {&w.picSplitter1, true, false},
        {&w.picSplitter2, true, false},
    };
    for (const auto& s : states) {
        EXPECT_EQ(s.control->enabled(), s.enabled) << s.control->name().toStdString();
        EXPECT_EQ(s.control->visible(), s.visible) << s.control->name().toStdString();
    }
    EXPECT_FALSE(w.mnuFiltersLoadSave.enabled());
}

TEST_F(MainWindowFrame, OptionControlsAreStoredWithTheirDesignValues) {
    // Day and interval lists are filled by the profile load; here they have no entry yet.
    ASSERT_TRUE(core::SaveFormSettings(program.file("Default.prf"), w.Controls));
    // Each line holds name, index and value. Check boxes are stored as 0 or 1, option buttons as
    // True or False, and a list without a choice as an empty value. Hidden controls are stored as
    // well, such as PAddHeaders. The comparison includes the order of the lines, so a control
    // added to the window or moved within its order shows up here.
    EXPECT_EQ(linesOf(program.read("Default.prf")),
              QStringList({"PViewDetails,0,0",     "PViewMessage,0,1",      "PCboRDeleteDays,0,",
                           "PRDelete,1,True",      "PRDelete,2,False",      "PCboDeleteDays,0,",
                           "PDelete,1,True",       "PDelete,2,False",       "PUndelivered,0,True",
                           "PUndelivered,1,False", "PCboKeepTrying,0,",     "PShowProgress,0,1",
                           "PShowInTray,0,0",      "PStartWin,0,0",         "PAct,0,0",
                           "PCboRun,0,",           "PTopOfMessage,0,False", "PTopOfMessage,1,True",
                           "PAddInfo,0,1",         "PMime,0,False",         "PMime,1,False",
                           "PMime,2,True",         "PAddHeaders,0,0",       "PAddDescription,0,0",
                           "PSquash,0,0",          "PAttachments,0,1"}));
}

TEST_F(MainWindowFrame, AStoredProfileRunsTheHandlersOfWhatItChanges) {
    // Each of the four lines differs from the design value of its control, so loading it is a real
    // change: PAttachments goes from 1 to 0, PSquash from 0 to 1, PDelete(2) from False to True
    // and PViewMessage from 1 to 0.
    program.write("Work.prf", "PAttachments,0,0\r\nPSquash,0,1\r\nPDelete,2,True\r\n"
                              "PViewMessage,0,0\r\n");
    core::LoadFormSettings(program.file("Work.prf"), w.Controls);
    // Nothing but the load has touched these controls, so their new state proves that setting a
    // value from a file runs the same handlers as a change made in the window.
    EXPECT_FALSE(w.Options.enabled());
    EXPECT_TRUE(w.Command3.enabled());
    EXPECT_FALSE(w.PCboDeleteDays[0].enabled());
    EXPECT_FALSE(w.Label1.enabled());
    EXPECT_FALSE(w.Viewer2->isVisible());
}

TEST_F(MainWindowFrame, OptionHandlersKeepTheirControlsInStep) {
    // The base colour is what a combo box paints behind its text. It is read from the widget's
    // palette, as the handlers are expected to change it along with the enabled state.
    const auto base = [](const Control& c) { return c.widget()->palette().color(QPalette::Base); };
    // Within this test the name hides the fixture's member of the same name. Here it is the normal
    // background of a field, while the next one is the grey of a button.
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor face = QApplication::palette().color(QPalette::Button);

    // Options starts enabled and Command3 disabled, so each first step moves away from the design
    // state and each second step brings it back.
    w.PAttachments[0].setValue(CheckBox::Unchecked);
    EXPECT_FALSE(w.Options.enabled());
    w.PAttachments[0].setValue(CheckBox::Checked);
    EXPECT_TRUE(w.Options.enabled());
    w.PSquash[0].setValue(CheckBox::Checked);
    EXPECT_TRUE(w.Command3.enabled());
    w.PSquash[0].setValue(CheckBox::Unchecked);
    EXPECT_FALSE(w.Command3.enabled());

    // The two groups are built alike, which makes crossed wires easy. The last member is the other
    // group's list, which must not react. The members are references, so the window's own controls
    // are changed although the table is constant.
    const struct {
        ControlArray<OptionButton>& group;
        ComboBox& days;
        Label& unit;
        ComboBox& otherDays;
    } lists[] = {
        {w.PDelete, w.PCboDeleteDays[0], w.Label1, w.PCboRDeleteDays[0]},
        {w.PRDelete, w.PCboRDeleteDays[0], w.Label5, w.PCboDeleteDays[0]},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.group.name().toStdString());
        // Element 2 is "Keep for ever", where a number of days has no meaning: the list and its
        // unit are turned off and the list takes the button colour.
        l.group[2].setValue(true);
        EXPECT_FALSE(l.days.enabled());
        EXPECT_FALSE(l.unit.enabled());
        EXPECT_EQ(base(l.days), face);
        EXPECT_TRUE(l.otherDays.enabled());
        // Choosing element 1, "For", must undo all of it, the colour included.
        l.group[1].setValue(true);
        EXPECT_TRUE(l.days.enabled());
        EXPECT_TRUE(l.unit.enabled());
        EXPECT_EQ(base(l.days), window);
    }
}

TEST_F(MainWindowFrame, DayListsNameTheirUnit) {
    // No profile has been loaded, so the lists are still empty and the test must add the entries
    // it is going to choose.
    for (ComboBox* days : {&w.PCboDeleteDays[0], &w.PCboRDeleteDays[0]}) {
        for (const char* entry : {"0", "1", "2", "10"})
            days->addItem(QString::fromLatin1(entry));
    }
    const struct {
        const char* chosen;
        const char* unit;
    } cases[] = {{"0", "Days (delete immediately)"}, {"1", "Day"}, {"2", "Days"}, {"10", "Days"}};
    for (const auto& c : cases) {
        // The choice is made by its text and not by its position. "1" gives the singular, "0" the
        // note about immediate deletion and anything else the plural.
        w.PCboDeleteDays[0].setValueText(QString::fromLatin1(c.chosen));
        EXPECT_EQ(w.Label1.caption(), c.unit) << c.chosen;
        // Label5 belongs to the other list. Its text must stay put while this one changes, which
        // shows that each handler writes to its own label.
        EXPECT_EQ(w.Label5.caption(), "Days") << "the sent-mail label keeps its own";
    }
    w.PCboRDeleteDays[0].setValueText("1");
    EXPECT_EQ(w.Label5.caption(), "Day");

    // Typed text is read when the user leaves the box, and compared as text.
    auto* edit = static_cast<QComboBox*>(w.PCboDeleteDays[0].widget())->lineEdit();
    for (const auto& [typed, unit] : {std::pair{"0", "Days (delete immediately)"},
                                      std::pair{" 1", "Days"}, std::pair{"01", "Days"}}) {
        // Setting the text from code does not make the line edit emit editingFinished, so the next
        // line emits it by hand in place of the user leaving the box. " 1" and "01" mean one day
        // as numbers but are not the text "1", so they get "Days". The first entry, "0", sets a
        // different label, so the return to "Days" after it is a visible change.
        edit->setText(QString::fromLatin1(typed));
        emit edit->editingFinished();
        EXPECT_EQ(w.Label1.caption(), unit) << '"' << typed << '"';
    }
}

TEST_F(MainWindowFrame, MessageWindowShowsAndHidesThePreviewParts) {
    // The parts come from both message pages, as the one check box governs Mail In and Mail Out
    // together.
    const QList<const Control*> parts{&w.imgSplitter1, &w.imgSplitter2, &w.mPrint, &w.mPrint1,
                                      &w.PViewDetails[0]};
    w.TabStrip1.select(6);
    w.PViewMessage[0].setValue(CheckBox::Unchecked);
    for (const Control* part : parts)
        EXPECT_FALSE(part->visible()) << part->name().toStdString();
    EXPECT_FALSE(w.Viewer1->isVisible());
    EXPECT_FALSE(w.Viewer2->isVisible());
    // A change of tab shows "Message Details" by the tab alone.
    w.TabStrip1.select(7);
    // The message window is still switched off here, so the tab handler alone has brought this box
    // back. The state of PViewDetails therefore depends on which of the two handlers ran last.
    EXPECT_TRUE(w.PViewDetails[0].visible());
    w.PViewMessage[0].setValue(CheckBox::Checked);
    for (const Control* part : parts)
        EXPECT_TRUE(part->visible()) << part->name().toStdString();
    // Both viewers report true although they sit on different pages and just one page can be up.
    // The call tells their own state and not whether they are on screen.
    EXPECT_TRUE(w.Viewer1->isVisible());
    EXPECT_TRUE(w.Viewer2->isVisible());
}

TEST_F(MainWindowFrame, MessageListsHaveTheirSevenColumns) {
    const struct {
        const char* header;
        int width;
    } columns[] = {{"", 706},         {"", 706},      {"To", 2540}, {"From", 2540},
                   {"Subject", 2540}, {"Date", 2540}, {"", 0}};
    for (const ListView* list : {&w.ListView2, &w.ListView1}) {
        // Ends the test on a wrong count before the loop asks for columns that are not there.
        ASSERT_EQ(list->columnCount(), 7);
        for (int column = 1; column <= 7; ++column) {
            EXPECT_EQ(list->columnHeader(column), columns[column - 1].header);
            // Widths are kept in whole pixels, so a value in twips does not come back unchanged.
            // At 15 twips to the pixel, 706 becomes 47 pixels and reads back as 705. Sending the
            // expected value through the same two conversions takes care of the rounding.
            EXPECT_EQ(list->columnWidth(column),
                      platform::pixelsToTwips(platform::twipsToPixels(columns[column - 1].width)));
        }
    }
    EXPECT_EQ(w.Mailboxes.columnHeader(1), "Active");
    EXPECT_EQ(w.Mailboxes.columnHeader(2), "Account");
    EXPECT_TRUE(w.Mailboxes.checkboxes());
    EXPECT_EQ(w.lFilters.columnHeader(2), "Name");
    EXPECT_EQ(w.lFilters.columnHeader(3), "Accounts");
    EXPECT_TRUE(w.lFilters.checkboxes());
}

TEST_F(MainWindowFrame, TimersHaveTheirDesignSettings) {
    const struct {
        const Timer& timer;
        bool enabled;
        int interval;
    } designs[] = {{w.Timer1, true, 1},
                   {w.Timer2, false, 5000},
                   {w.Timer3, false, 1000},
                   {w.Timer4, false, 2000}};
    // Only Timer1 runs from the start; the other three wait until they are enabled. The clock has
    // not been moved yet, so these are the values from before any tick.
    for (const auto& t : designs) {
        EXPECT_EQ(t.timer.enabled(), t.enabled) << t.timer.name().toStdString();
        EXPECT_EQ(t.timer.interval(), t.interval) << t.timer.name().toStdString();
    }
    // The scheduler ticks at once, then once a minute.
    timers.advance(1);
    // The design interval of 1 is used up by the single step above. The first tick then sets the
    // lasting interval, 60000 milliseconds.
    EXPECT_EQ(w.Timer1.interval(), 60000);
}

TEST_F(MainWindowFrame, PopupMenusHoldTheirItems) {
    const struct {
        const MenuItem& menu;
        const char* caption;
        QStringList items;
    } menus[] = {
        {w.mnuFileCollectMail, "Send / Receive", {"mnuFileCollectAll=&All", "s1=-"}},
        {w.mnuIcon,
         "Icon Menu",
         {"mnuIconHide=Show Vantro", "s23=-", "mnuIconSendRecieve=Send / Receive",
          "mnuIconScheduleOnOff=Turn Scheduler On", "s26=-", "mnuIconExit=Exit"}},
        {w.mnuAccounts,
         "Accounts",
         {"mnuAccountsSuspend=Make In-Active", "mnuAccountsRelease=Make Active",
          "mnuAccountsSetup=Setup", "s14=-", "mnuAccountsMoveUp=Move Up",
          "mnuAccountsMoveDown=Move Down", "s15=-", "mnuAccountsDelete=Delete"}},
        {w.mnuFilters,
         "Filters",
         {"mnuFiltersSuspend=Make In-Active", "mnuFiltersRelease=Make Active",
          "mnuFiltersSetup=Edit", "s27=-", "mnuFiltersMoveUp=Move Up",
          "mnuFiltersMoveDown=Move Down", "s25=-", "mnuFiltersDelete=Delete"}},
        {w.mnuMessage,
         "Message",
         {"mnuMessageReply=Reply", "mnuMessageForward=Forward", "mnuMessageEdit=Edit", "s22=-",
          "mnuMessageViewHeaders=View Original Message Headers", "mnuMessageDelete=Delete", "s24=-",
          "mnuMessageRefresh=Refresh List"}},
        {w.mnuAttachments, "Attachments", {}},
        {w.mnuView,
         "View",
         {"mnuViewSub=View Messages", "mnuViewSub>mnuViewHeld=Unmatched",
          "mnuViewSub>mnuViewForwarded=Forwarded / Responded", "mnuViewSub>mnuViewSent=Sent",
          "mnuViewSub>mnuViewOutbox=Outbox", "mnuViewSub>mnuViewDrafts=Drafts", "mnuViewSub>s28=-",
          "mnuViewSub>mnuViewAccounts=Accounts"}},
        {w.mnuFiltersLoad,
         "Load Save Filters",
         {"mnuFiltersLoadSave=Save Filter List As...", "mnuFiltersLoadLOad=Load Filter List"}},
    };
    // Caption and items are checked separately because itemsOf lists what a menu holds and not the
    // menu's own entry. The attachments menu is empty at first, and so is the submenu
    // mnuViewAccounts.
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu.name().toStdString());
        EXPECT_EQ(m.menu.caption(), m.caption);
        EXPECT_EQ(itemsOf(m.menu.menu()), m.items);
    }
    // All five kinds of message are shown until the user unticks one.
    for (const MenuItem* toggle :
         {&w.mnuViewHeld, &w.mnuViewForwarded, &w.mnuViewSent, &w.mnuViewOutbox, &w.mnuViewDrafts})
        EXPECT_TRUE(toggle->checked()) << toggle->name().toStdString();
}

TEST_F(MainWindowFrame, PerMailboxMenuItemsComeAfterTheFixedOnes) {
    // The items of such an array share one object name and are told apart by their index, so both
    // appear as "mnuFileCollect" in the list below.
    w.mnuFileCollect.load(1, "Home");
    w.mnuFileCollect.load(2, "Work");
    w.mnuViewAccountsSub.load(1, "Home");
    EXPECT_EQ(itemsOf(w.mnuFileCollectMail.menu()),
              QStringList({"mnuFileCollectAll=&All", "s1=-", "mnuFileCollect=Home",
                           "mnuFileCollect=Work"}));
    EXPECT_EQ(itemsOf(w.mnuViewAccounts.menu()), QStringList({"mnuViewAccountsSub=Home"}));
    w.mnuFileCollect.unload(1);
    // Taking out item 1 does not renumber the rest: "Work" keeps index 2. Code that walks the
    // array has to go by indexes() and cannot count up from 1.
    EXPECT_EQ(w.mnuFileCollect.indexes(), QList<int>({2}));
    // What remains is the "All" item, the separator and "Work".
    EXPECT_EQ(itemsOf(w.mnuFileCollectMail.menu()).size(), 3);
}

TEST_F(MainWindowFrame, TheSaveLoadButtonPopsUpItsMenu) {
    w.Command11.click();
    // The double notes the menu's name instead of opening it, so the test does not wait for a user
    // to close a popup.
    EXPECT_EQ(menus.shown, QStringList({"mnuFiltersLoad"}));
}

TEST_F(MainWindowFrame, TheActivationItemsTickAndUntickTheSelectedRow) {
    ListItem* row = w.Mailboxes.add();
    row->setSubItem(1, "Home");
    w.mnuAccountsRelease.click(); // no row selected: nothing
    EXPECT_FALSE(row->checked());
    // A row just added is not selected, which the click above relied on. From here on the menu
    // items have a row to act on.
    w.Mailboxes.setSelectedItem(row);
    w.mnuAccountsRelease.click();
    EXPECT_TRUE(row->checked());
    w.mnuAccountsSuspend.click();
    EXPECT_FALSE(row->checked());

    // The filter list has its own pair of menu items, so the same steps are gone through once more
    // with them.
    ListItem* filter = w.lFilters.add();
    w.lFilters.setSelectedItem(filter);
    w.mnuFiltersRelease.click();
    EXPECT_TRUE(filter->checked());
    w.mnuFiltersSuspend.click();
    EXPECT_FALSE(filter->checked());
}

TEST_F(MainWindowFrame, HelpAndF1OpenTheTopicOfTheSelectedTab) {
    const struct {
        int tab;
        const char* page;
        const Control& inPage; // a control of the page that answers F1
    } tabs[] = {
        {1, "tab_mailboxes.htm", w.Command7},
        {2, "tab_format.htm", w.PMime[1]},
        {3, "tab_logging.htm", w.PCboKeepTrying[0]},
        {4, "tab_filters.htm", w.Command11},
        {5, "tab_misc.htm", w.Command8},
        {6, "tab_mail_in.htm", w.PViewDetails[0]},
        {7, "tab_mail_out.htm", w.ListView1},
    };
    for (const auto& t : tabs)
        program.write(QStringLiteral("help/") + t.page, "<p>help</p>");
    w.show();
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.page);
        const QString page = program.file(QStringLiteral("help/") + t.page);
        w.TabStrip1.select(t.tab);
        // Cleared after the change of tab, so that just the four requests below are counted.
        help.opened.clear();
        w.Command4.click();
        QTest::keyClick(w.TabStrip1.widget(), Qt::Key_F1);
        QTest::keyClick(t.inPage.widget(), Qt::Key_F1);
        QTest::keyClick(&w, Qt::Key_F1);
        // Help is asked for in four ways: by the button, and by F1 on the tab strip, on a control
        // of the page and on the window itself. Four entries mean that each way opened the topic
        // exactly once. If a control and the window both answered the same key press, there would
        // be more.
        EXPECT_EQ(help.opened, QStringList({page, page, page, page}));
    }
}

TEST_F(MainWindowFrame, OtherKeysOpenNoHelp) {
    // The topic of the selected tab exists, so the empty result at the end is owed to the keys and
    // not to a missing page.
    program.write("help/tab_mailboxes.htm", "<p>help</p>");
    w.show();
    QTest::keyClick(w.Command2.widget(), Qt::Key_A);
    QTest::keyClick(w.TabStrip1.widget(), Qt::Key_F2);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(help.opened.isEmpty());
}

TEST_F(MainWindowFrame, ListsAnswerF1OnlyWithASelectedRow) {
    const struct {
        int tab;
        ListView& list;
        const char* page;
    } lists[] = {{1, w.Mailboxes, "help/tab_mailboxes.htm"},
                 {4, w.lFilters, "help/tab_filters.htm"}};
    w.show();
    for (const auto& l : lists) {
        SCOPED_TRACE(l.page);
        program.write(QString::fromLatin1(l.page), "<p>help</p>");
        help.opened.clear();
        w.TabStrip1.select(l.tab);
        // The list has a row but no selection, so it is the missing selection that keeps F1 quiet
        // and not an empty list.
        ListItem* row = l.list.add();
        l.list.setFocus();
        QTest::keyClick(l.list.widget(), Qt::Key_F1);
        EXPECT_TRUE(help.opened.isEmpty()) << "nor does the window answer for the list";
        l.list.setSelectedItem(row);
        QTest::keyClick(l.list.widget(), Qt::Key_F1);
        // Exactly one entry: with a row selected the list answers, and the window does not open
        // the topic a second time.
        EXPECT_EQ(help.opened, QStringList({program.file(QString::fromLatin1(l.page))}));
    }
}
