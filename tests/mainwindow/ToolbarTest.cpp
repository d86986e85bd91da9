/*
 * Checks the seven-button main toolbar: its starting state, how a button's caption follows its
 * enabled state, what a tab switch does to buttons 3 to 7, and where a click ends up. The tests
 * change state through EnableToolbarButton and TabStrip1.select, then read the buttons back
 * through the fixture's list helpers. Effects of clicks are read from StopMail and from the
 * fixture's records of shown menus and dialogs.
 */
#include "mainwindow/MessageListAdapter.h"
#include "store/MessageListRow.h"
#include "store/MessageRecord.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QTest>
#include <QToolBar>

using namespace platform::controls;
using testing_support::MainWindowFixture;

namespace {

class MainToolbar : public MainWindowFixture {
protected:
    // Buttons are numbered from 1 but the result is indexed from 0, so entry 2 belongs to button
    // 3.
    QStringList captions() const {
        QStringList all;
        for (int number = 1; number <= w.Toolbar1.buttonCount(); ++number)
            all.append(w.Toolbar1.button(number)->caption());
        return all;
    }
    QList<bool> enabled() const {
        QList<bool> all;
        for (int number = 1; number <= w.Toolbar1.buttonCount(); ++number)
            all.append(w.Toolbar1.button(number)->enabled());
        return all;
    }
    // What the message list or preview does when it has a message to offer.
    void offerMessageButtons() {
        for (int number = 3; number <= 7; ++number)
            w.EnableToolbarButton(number, true);
    }
};

// Indexed by button number minus one: kTags[2] is "Delete", for button 3. The first two are empty
// because those buttons carry a fixed caption and no tag.
const QStringList kTags{"", "", "Delete", "Reply", "Forward", "Edit", "Att'mts"};

} // namespace

TEST_F(MainToolbar, HasSevenButtonsWithTheirKeysTagsAndPictures) {
    const struct {
        const char* key;
        const char* caption;
        const char* tag;
        int image;
        bool enabled;
    } buttons[] = {
        {"tbRecieve", "Send / Rcv", "", 1, true},    {"tbStop", "Stop", "", 2, false},
        {"tbDelete", "", "Delete", 6, false},        {"tbReply", "", "Reply", 4, false},
        {"tbForward", "", "Forward", 5, false},      {"tbEdit", "", "Edit", 10, false},
        {"tbAttachments", "", "Att'mts", 11, false},
    };
    // Stops the test here on a wrong count, before the loop dereferences a button that may not
    // exist.
    ASSERT_EQ(w.Toolbar1.buttonCount(), 7);
    for (int number = 1; number <= 7; ++number) {
        const auto& b = buttons[number - 1];
        const ToolbarButton* button = w.Toolbar1.button(number);
        SCOPED_TRACE(b.key);
        EXPECT_EQ(button->key(), b.key);
        EXPECT_EQ(button->caption(), b.caption);
        EXPECT_EQ(button->tag(), b.tag);
        EXPECT_EQ(button->image(), b.image);
        EXPECT_EQ(button->enabled(), b.enabled);
        EXPECT_FALSE(button->action()->icon().isNull());
    }
}

TEST_F(MainToolbar, AnEnabledButtonShowsItsTagAndADisabledOneNoCaption) {
    for (int number = 3; number <= 7; ++number) {
        w.EnableToolbarButton(number, true);
        EXPECT_TRUE(w.Toolbar1.button(number)->enabled());
        EXPECT_EQ(w.Toolbar1.button(number)->caption(), kTags[number - 1]);
        w.EnableToolbarButton(number, false);
        EXPECT_FALSE(w.Toolbar1.button(number)->enabled());
        EXPECT_EQ(w.Toolbar1.button(number)->caption(), "");
    }
}

TEST_F(MainToolbar, LeavingTheMessageTabsBlanksButtonsThreeToSeven) {
    // Stop starts disabled. Enabling it here shows that the blanking leaves the first two buttons
    // as they were.
    w.Toolbar1.button("tbStop")->setEnabled(true);
    w.TabStrip1.select(6);
    offerMessageButtons();
    w.TabStrip1.select(5);
    EXPECT_EQ(captions(), QStringList({"Send / Rcv", "Stop", "", "", "", "", ""}));
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false, false, false, false}));

    // Coming back to tab 6 does not by itself restore what the switch to tab 5 blanked.
    w.TabStrip1.select(6);
    EXPECT_EQ(captions(), QStringList({"Send / Rcv", "Stop", "", "", "", "", ""}));
    EXPECT_EQ(enabled(), QList<bool>({true, true, false, false, false, false, false}));
}

// Each message tab offers the buttons for its own selected message: the other list's selection
// must not leave Reply and Forward enabled on a list with nothing selected.
TEST_F(MainToolbar, AMessageTabOffersTheButtonsOfItsOwnSelection) {
    // Appends the parsed record as the last row of ListView1 and selects it. Items are numbered
    // from 1, so count() is the number of the new row.
    const auto select = [&](const QString& line) {
        const auto record = store::MessageRecord::parse(line);
        mainwindow::MessageListAdapter(w.ListView1).addRow(store::MessageListRow::of(*record));
        w.ListView1.setSelectedItem(w.ListView1.item(w.ListView1.count()));
    };
    // The second field of a row is its status code. A row with code 0 gets Delete, Reply and
    // Forward; one with code 5 gets Delete and Edit.
    const struct {
        const char* mailOutRow; // "" for none selected
        QList<bool> deleteToEdit;
    } cases[] = {
        {"", {false, false, false, false}},
        {"s1,0,a@x.org,b@x.org,,,,html,Sent,01/03/2026,,8500,home", {true, true, true, false}},
        {"d1,5,a@x.org,b@x.org,,,,html,Draft,01/03/2026,,8500,home", {true, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mailOutRow);
        // Rows from earlier cases stay in the list, so the selection has to be reset for the empty
        // case and the others to depend on their own row alone.
        w.ListView1.setSelectedItem(nullptr);
        if (*c.mailOutRow) select(c.mailOutRow);
        w.TabStrip1.select(6); // Mail In, as the list left it
        // Buttons 3 to 7 are now on, so a false in the result can only come from the switch to tab
        // 7.
        offerMessageButtons();
        w.TabStrip1.select(7); // Mail Out
        // mid(2, 4) takes buttons 3 to 6, from Delete to Edit; the attachments button is not
        // compared here.
        EXPECT_EQ(enabled().mid(2, 4), c.deleteToEdit);
    }
    // With nothing selected, the disabled Reply does nothing.
    w.ListView1.setSelectedItem(nullptr);
    w.TabStrip1.select(6);
    offerMessageButtons();
    w.TabStrip1.select(7);
    w.Toolbar1.click(*w.Toolbar1.button("tbReply"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(MainToolbar, EachKeyRunsItsAction) {
    offerMessageButtons();
    w.Toolbar1.button("tbStop")->setEnabled(true);
    EXPECT_FALSE(w.StopMail);
    w.Toolbar1.click(*w.Toolbar1.button("tbStop"));
    EXPECT_TRUE(w.StopMail);

    // These two keys open menus, which the fixture records in click order, while Stop sets a flag
    // on the window.
    w.Toolbar1.click(*w.Toolbar1.button("tbRecieve"));
    w.Toolbar1.click(*w.Toolbar1.button("tbAttachments"));
    EXPECT_EQ(menus.shown, QStringList({"mnuFileCollectMail", "mnuAttachments"}));
}

TEST_F(MainToolbar, ADisabledButtonDoesNothing) {
    w.Toolbar1.click(*w.Toolbar1.button("tbAttachments"));
    w.Toolbar1.click(*w.Toolbar1.button("tbStop"));
    EXPECT_TRUE(menus.shown.isEmpty());
    EXPECT_FALSE(w.StopMail);
}

TEST_F(MainToolbar, TheUsersClickReachesTheDispatcher) {
    w.show();
    auto* bar = static_cast<QToolBar*>(w.Toolbar1.widget());
    // Clicks the real widget inside the QToolBar instead of calling Toolbar1.click, so the path
    // from the mouse event to the dispatcher is covered too. widgetForAction gives null for an
    // action not on the bar, hence the assertion before the click.
    QWidget* recieve = bar->widgetForAction(w.Toolbar1.button("tbRecieve")->action());
    ASSERT_NE(recieve, nullptr);
    QTest::mouseClick(recieve, Qt::LeftButton);
    EXPECT_EQ(menus.shown, QStringList({"mnuFileCollectMail"}));
}
