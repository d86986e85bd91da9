// The window parts beside the value controls: tab strip, toolbar, status bar, menus, timers,
// pictures and key handlers.
#include "platform/Service.h"
#include "platform/Twips.h"
#include "platform/controls/Controls.h"
#include "tests/support/FakeMenuPopup.h"
#include "tests/support/FakeTimers.h"
#include "tests/support/QtPrint.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform::controls;

namespace {

// Members are built in the order they are declared, so Controls stands first: the strip, bars,
// picture and text box all take it in their constructors. A menu item takes its parent item in the
// same way and must be declared below it.
class PartsWindow : public QWidget {
public:
    ControlCollection Controls{this};
    TabStrip Tabs{Controls, "Tabs"};
    Toolbar Bar{Controls, "Bar"};
    StatusBar Status{Controls, "Status"};
    Image Picture{Controls, "Picture"};
    TextBox Typed{Controls, "Typed"};
    // The order of these declarations is also the order of the entries in the menu of mnuTop:
    // Plain, the separator, Sub. Entries loaded into mnuMany follow them, and the test of the item
    // array compares that whole sequence, so moving a line here changes its expected list.
    MenuItem mnuTop{this, "mnuTop", "Top"};
    MenuItem mnuPlain{mnuTop, "mnuPlain", "Plain"};
    MenuItem s1{mnuTop, "s1", "-"};
    MenuItem mnuSub{mnuTop, "mnuSub", "Sub"};
    MenuItem mnuInner{mnuSub, "mnuInner", "Inner"};
    MenuItemArray mnuMany{mnuTop, "mnuMany"};

    PartsWindow() {
        for (const char* caption : {"One", "Two", "Three"})
            Tabs.addTab(QString::fromLatin1(caption));
        // These two take the indexes 1 and 2, so whatever a test adds to the bar starts at 3. The
        // second has no caption but a third argument, "Later", which is read back as its tag.
        Bar.addButton("tbGo", "Go", "", 1);
        Bar.addButton("tbTagged", "", "Later", 2);
    }
};

// Counts the layout requests any widget is sent.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(int& count) : count_(count) {
        // Installed on the application object, the filter sees the events of all widgets on this
        // thread, not just of one. Counting starts with the construction, so a test creates it
        // only after the window has settled.
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count_;
        // False passes the event on to its receiver. With true the layouts would never run, and
        // the counted window would behave differently from a real one.
        return false;
    }

private:
    int& count_;
};

} // namespace

TEST(WindowParts, ATabStripRaisesClickForEverySelection) {
    PartsWindow w;
    QSignalSpy clicks(&w.Tabs, &TabStrip::clicked);
    EXPECT_EQ(w.Tabs.selectedIndex(), 1);
    EXPECT_EQ(clicks.count(), 0) << "adding tabs raises nothing";
    // Five calls, three clicks: selecting 1, which is already current, counts, and so do both
    // selections of 3. The strip has three tabs numbered from 1, so 4 and 0 select nothing, raise
    // nothing and leave the index at 3.
    w.Tabs.select(1);
    w.Tabs.select(3);
    w.Tabs.select(3);
    w.Tabs.select(4);
    w.Tabs.select(0);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(w.Tabs.selectedIndex(), 3);
    EXPECT_EQ(w.Tabs.selectedCaption(), "Three");

    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* bar = static_cast<QTabBar*>(w.Tabs.widget());
    // QTabBar counts its tabs from 0, so tabRect(1) is the second tab, which the strip reports as
    // index 2. The window has to be exposed first, so that the bar is laid out and the click lands
    // on a real tab.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(w.Tabs.selectedIndex(), 2);
}

TEST(WindowParts, AToolbarButtonClicksOnlyWhileEnabledAndShown) {
    PartsWindow w;
    QList<QString> keys;
    QObject::connect(&w.Bar, &Toolbar::buttonClick,
                     [&keys](ToolbarButton* button) { keys.append(button->key()); });
    ToolbarButton& go = *w.Bar.button("tbGo");
    // Of three clicks only this first one is reported. The next finds the button disabled; for the
    // last it is enabled again but hidden, so each condition is tested alone.
    w.Bar.click(go);
    go.setEnabled(false);
    w.Bar.click(go);
    go.setEnabled(true);
    go.setVisible(false);
    w.Bar.click(go);
    EXPECT_EQ(keys, QList<QString>({"tbGo"}));
    EXPECT_EQ(w.Bar.button(2)->tag(), "Later");
    EXPECT_EQ(w.Bar.button(3), nullptr);
    EXPECT_EQ(w.Bar.button("tbNone"), nullptr);
}

TEST(WindowParts, AToolbarCountsSeparatorsAndPlaceholdersAndKeepsPressedStatesItsCodeSets) {
    PartsWindow w;
    // A separator and a placeholder use up an index like any button. With two buttons already
    // there they become 3 and 4, and the bold button is found at 5.
    ToolbarButton& gap = w.Bar.addSeparator();
    ToolbarButton& holder = w.Bar.addPlaceholder(1500);
    ToolbarButton& bold = w.Bar.addButton("tbBold", "", "Bold", 3);
    EXPECT_EQ(gap.index(), 3);
    EXPECT_EQ(holder.index(), 4);
    EXPECT_EQ(w.Bar.button(5), &bold);
    ASSERT_NE(holder.container(), nullptr);
    EXPECT_EQ(holder.container()->width(), platform::twipsToPixels(1500));
    EXPECT_EQ(bold.container(), nullptr);

    EXPECT_EQ(bold.value(), 0);
    bold.setValue(1);
    EXPECT_EQ(bold.value(), 1);
    // The user's click runs the handler; the pressed state stays what the code set.
    QSignalSpy clicks(&w.Bar, &Toolbar::buttonClick);
    // Triggering a checkable QAction normally flips its checked state. The value is therefore
    // tested from both sides: set to 1 it must still be 1 after a click, and set to 0 it must
    // still be 0.
    bold.action()->trigger();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(bold.value(), 1);
    bold.setValue(0);
    bold.action()->trigger();
    EXPECT_EQ(bold.value(), 0);
}

TEST(WindowParts, ADropDownToolbarButtonReportsTheEntryChosen) {
    PartsWindow w;
    ToolbarButton& format = w.Bar.addButton("Format", "Format", "", 0);
    EXPECT_EQ(w.Bar.addButtonMenu(format, "HTML"), 1);
    EXPECT_EQ(w.Bar.addButtonMenu(format, "Text"), 2);
    // Entries are numbered from 1, and a new text replaces the old one with its leading blanks
    // kept. Asking for entry 3 of 2 gives an empty text.
    format.setButtonMenuText(2, "   Text");
    EXPECT_EQ(format.buttonMenuCount(), 2);
    EXPECT_EQ(format.buttonMenuText(2), "   Text");
    EXPECT_EQ(format.buttonMenuText(3), "");

    QList<int> chosen;
    QObject::connect(&w.Bar, &Toolbar::buttonMenuClick, [&chosen](ToolbarButton* b, int entry) {
        EXPECT_EQ(b->key(), "Format");
        chosen.append(entry);
    });
    // The list of actions counts from 0, so at(0) is entry 1 and stands for the user's own choice.
    // The calls below take the entry number directly: 2 is reported, 3 does not exist, and 1 is
    // dropped because its button is disabled by then, which leaves {1, 2}.
    format.action()->menu<QMenu*>()->actions().at(0)->trigger();
    w.Bar.clickButtonMenu(format, 2);
    w.Bar.clickButtonMenu(format, 3);
    format.setEnabled(false);
    w.Bar.clickButtonMenu(format, 1);
    EXPECT_EQ(chosen, QList<int>({1, 2}));
}

TEST(WindowParts, AStatusPanelReportsItsDoubleClick) {
    PartsWindow w;
    StatusBarPanel& left = w.Status.addPanel("Left", 1500, true);
    StatusBarPanel& right = w.Status.addPanel("Right", 1500, false);
    left.setText("ready");
    EXPECT_EQ(w.Status.panel("Left")->text(), "ready");
    QList<StatusBarPanel*> doubled;
    QObject::connect(&w.Status, &StatusBar::panelDblClick,
                     [&doubled](StatusBarPanel* panel) { doubled.append(panel); });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Both panels belong to the same bar, so comparing the pointer proves that the signal names
    // the panel that was hit and not merely the first one.
    QTest::mouseDClick(right.widget(), Qt::LeftButton);
    EXPECT_EQ(doubled, QList<StatusBarPanel*>({&right}));
}

// The status line changes many times a second during a run: each text laid the whole window out
// again, and a long one widened the window it stood in. A panel that is not the stretching one
// still widens to show its text whole.
TEST(WindowParts, AStatusLineTextRepaintsItAndLaysOutNothing) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    ControlCollection controls{&window};
    StatusBar bar{controls, "Bar"};
    Label line{controls, "Line", 0, Label::Fit::Line};
    column->addWidget(line.widget());
    column->addWidget(bar.widget());
    StatusBarPanel& status = bar.addPanel("Status", 1500, true);
    StatusBarPanel& side = bar.addPanel("Side", 750, false);
    window.resize(400, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing a window posts layout requests of its own. They are worked off here, before the
    // smallest size is noted and the counter is installed, so that only requests caused by the new
    // texts are counted.
    QCoreApplication::processEvents();
    const QSize least = window.minimumSizeHint();
    int layouts = 0;
    LayoutRequests watch(layouts);

    const QString longText = QString(300, QLatin1Char('w'));
    for (int n = 1; n <= 50; ++n) {
        status.setText(QStringLiteral("Downloading message %1 of 50").arg(n));
        line.setCaption(QStringLiteral("Checking message %1 of 50").arg(n));
        // Layout requests are posted to the event queue, not handled at once. Without this call
        // they would still be waiting when the count is compared with 0, and the test would prove
        // nothing.
        QCoreApplication::processEvents();
    }
    status.setText(longText);
    line.setCaption(longText);
    QCoreApplication::processEvents();
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(window.minimumSizeHint(), least);
    EXPECT_EQ(window.width(), 400);
    EXPECT_EQ(status.text(), longText);
    EXPECT_EQ(line.caption(), longText);

    // The width is read before the text changes, for the comparison below. This panel was added
    // with false as its last argument, so it must grow with its text, and here at least one layout
    // request is expected.
    const int sideWidth = side.widget()->sizeHint().width();
    side.setText(QStringLiteral("Mail pickup failed: a@x.org, b@x.org, c@x.org"));
    QCoreApplication::processEvents();
    EXPECT_GT(side.widget()->sizeHint().width(), sideWidth);
    EXPECT_GE(layouts, 1);
}

TEST(WindowParts, MenuItemsClickOnlyWhenTheUserCouldChooseThem) {
    PartsWindow w;
    QStringList chosen;
    for (MenuItem* item : {&w.mnuPlain, &w.s1, &w.mnuSub, &w.mnuInner})
        QObject::connect(item, &MenuItem::clicked,
                         [&chosen, item] { chosen.append(item->name()); });
    // Only two of these six clicks arrive. The separator and mnuSub, which opens a menu of its
    // own, cannot be chosen; mnuPlain is first clicked normally, then while disabled, then while
    // enabled but hidden.
    w.mnuPlain.click();
    w.s1.click();
    w.mnuSub.click();
    w.mnuInner.click();
    w.mnuPlain.setEnabled(false);
    w.mnuPlain.click();
    w.mnuPlain.setEnabled(true);
    w.mnuPlain.setVisible(false);
    w.mnuPlain.click();
    EXPECT_EQ(chosen, QStringList({"mnuPlain", "mnuInner"}));
    EXPECT_TRUE(w.s1.action()->isSeparator());
    // The style would draw a separator's text as a section title beside its line.
    EXPECT_EQ(w.s1.action()->text(), "");
    EXPECT_EQ(w.s1.caption(), "-");
    EXPECT_NE(w.mnuSub.menu(), nullptr);
}

TEST(WindowParts, ChoosingAnItemLeavesItsTickToItsHandler) {
    PartsWindow w;
    w.mnuPlain.setChecked(true);
    // A trigger would flip a checkable action by itself. No handler is connected here, so the tick
    // must stay on after the first trigger and off after the second.
    w.mnuPlain.action()->trigger();
    EXPECT_TRUE(w.mnuPlain.checked());
    EXPECT_TRUE(w.mnuPlain.action()->isChecked());
    w.mnuPlain.setChecked(false);
    w.mnuPlain.action()->trigger();
    EXPECT_FALSE(w.mnuPlain.action()->isChecked());
}

TEST(WindowParts, AMenuItemArrayGrowsAtTheEndAndPassesTheIndex) {
    PartsWindow w;
    QList<int> chosen;
    w.mnuMany.setHandler([&chosen](int Index) { chosen.append(Index); });
    // Loading order and index order differ on purpose. The indexes come back sorted as 1, 3, while
    // the menu keeps the order of loading, 3 before 1. Loading 3 a second time only changes its
    // caption; it adds no entry and does not move it.
    w.mnuMany.load(3, "Three");
    w.mnuMany.load(1, "One");
    w.mnuMany.load(3, "Three again");
    EXPECT_EQ(w.mnuMany.indexes(), QList<int>({1, 3}));
    EXPECT_EQ(w.mnuMany[3].caption(), "Three again");
    QStringList texts;
    for (const QAction* action : w.mnuTop.menu()->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"Plain", "-", "Sub", "Three again", "One"}));
    w.mnuMany[1].click();
    w.mnuMany[3].action()->trigger();
    EXPECT_EQ(chosen, QList<int>({1, 3}));
    w.mnuMany.unload(3);
    // Plain, the separator, Sub and One remain.
    EXPECT_EQ(w.mnuTop.menu()->actions().size(), 4);
    w.mnuMany.clear();
    EXPECT_EQ(w.mnuMany.count(), 0);
}

TEST(WindowParts, PopUpsGoThroughTheMenuService) {
    testing_support::FakeMenuPopup popups;
    // The fake is declared before the scope that installs it and so is destroyed after it; the
    // installed service never points to a dead object.
    platform::ScopedService<MenuPopup> installed{popups};
    PartsWindow w;
    w.mnuTop.popup();
    EXPECT_EQ(popups.shown, QStringList({"mnuTop"}));
}

TEST(WindowParts, ATimerTicksEveryIntervalWhileEnabled) {
    testing_support::FakeTimers timers;
    platform::ScopedService<platform::TimerService> installed{timers};
    Timer t("Timer1", 1000, false);
    int ticks = 0;
    QObject::connect(&t, &Timer::timer, [&ticks] { ++ticks; });

    timers.advance(5000);
    EXPECT_EQ(ticks, 0) << "disabled";
    t.setEnabled(true);
    // Ticks fall at 1000 and 2000, and 500 ms of the third interval have passed. Enabling again
    // must not lose them, so 500 ms more bring tick 3.
    timers.advance(2500);
    EXPECT_EQ(ticks, 2);
    t.setEnabled(true); // already enabled: the count runs on
    timers.advance(500);
    EXPECT_EQ(ticks, 3);
    timers.advance(900);
    t.setInterval(1000); // a new interval starts the count anew
    // The count had reached 900 when the interval was set. Had it run on, a tick would come after
    // another 100 ms; started anew, it needs the full 1000, so 999 give nothing and the last one
    // gives tick 4.
    timers.advance(999);
    EXPECT_EQ(ticks, 3);
    timers.advance(1);
    EXPECT_EQ(ticks, 4);
    t.setInterval(0);
    timers.advance(5000);
    EXPECT_EQ(ticks, 4) << "an interval of 0 never ticks";
    EXPECT_TRUE(t.enabled());
    t.setEnabled(false);
    EXPECT_EQ(timers.running(), 0);
}

TEST(WindowParts, APictureReportsTheUsersClick) {
    PartsWindow w;
    w.Picture.setPicture(QIcon(QPixmap(16, 16)));
    QSignalSpy clicks(&w.Picture, &Image::clicked);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Picture.widget(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(WindowParts, KeyCodesAreTheOnesHandlersTestFor) {
    // Return and Enter share the code 13, letters and digits have the code of their upper-case
    // character, and a key without a code, such as Eacute, gives 0.
    const struct {
        int qtKey;
        int code;
    } keys[] = {{Qt::Key_F1, 112},    {Qt::Key_F12, 123},     {Qt::Key_Delete, 46},
                {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},    {Qt::Key_A, 65},
                {Qt::Key_5, 53},      {Qt::Key_Escape, 27},   {Qt::Key_Down, 40},
                {Qt::Key_Tab, 9},     {Qt::Key_Backspace, 8}, {Qt::Key_Eacute, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(keyCodeOf(k.qtKey), k.code) << k.qtKey;
    EXPECT_EQ(shiftStateOf(Qt::ShiftModifier | Qt::AltModifier), vbShiftMask | vbAltMask);
}

TEST(WindowParts, AKeyHandlerSeesKeysFirstAndMayTakeThem) {
    PartsWindow w;
    QList<int> seen;
    // KeyCode is a reference, and a handler takes a key by setting it to 0. The code names the key
    // and not the character: "a" arrives as 'A'. The text box still gets the lower-case letter, so
    // "aXb" with X taken leaves "ab".
    onKeyDown(w.Typed, [&seen](int& KeyCode, int) {
        seen.append(KeyCode);
        if (KeyCode == vbKeyF1 || KeyCode == 'X') KeyCode = 0;
    });
    QTest::keyClicks(w.Typed.widget(), "aXb");
    QTest::keyClick(w.Typed.widget(), Qt::Key_F1);
    EXPECT_EQ(seen, QList<int>({'A', 'X', 'B', vbKeyF1}));
    EXPECT_EQ(w.Typed.text(), "ab");
}
