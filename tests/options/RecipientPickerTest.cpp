// The recipient picker: the mailbox addresses it offers, the source of Add (list or typed box),
// the refusals of an empty and an invalid text, and the double click.
#include "options/RecipientChoices.h"
#include "options/frmAddEmail.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/options/PickerScript.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

using namespace platform::controls;
using namespace testing_support;
using options::frmAddEmail;

namespace {

// The calling dialog's recipient list.
class TargetWindow : public QWidget {
public:
    // Must precede List3, which takes it in its initialiser.
    ControlCollection Controls{this};
    ListBox List3{Controls, "List3"};
};

class RecipientPicker : public OptionsDialogFixture {
protected:
    void open(const QStringList& listed = {}) {
        for (const QString& entry : listed)
            target.List3.addItem(entry);
        picker.Initalise(target.List3);
        picker.show();
    }
    // A left press inside the box makes the typed text the source of Add without entering a
    // character.
    void clickText() {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picker.Text1.widget(), &press);
    }

    // The picker holds a pointer to this window, so the window is declared first and outlives it.
    TargetWindow target;
    frmAddEmail picker{main, &target};
};

} // namespace

TEST(RecipientPickerChoices, AddressesWithoutTheirNumberOnceAndNotListed) {
    const QList<core::MailboxRecord> rows = {{true, "x@y.test (2)"},
                                             {false, "x@y.test"},
                                             {true, "ann@x.org"},
                                             {true, "Bob@x.org"},
                                             {true, "bob@x.org (12)"}};
    EXPECT_EQ(options::RecipientChoices(rows, {"ann@x.org", "bob@x.org"}),
              QStringList({"x@y.test", "Bob@x.org"})); // case counts
    // Five rows give four addresses, in the order of their first appearance.
    EXPECT_EQ(options::RecipientChoices(rows, {}),
              QStringList({"x@y.test", "ann@x.org", "Bob@x.org", "bob@x.org"}));
    EXPECT_TRUE(options::RecipientChoices({}, {}).isEmpty());
}

TEST_F(RecipientPicker, ANumberedMailboxIsOfferedAndAddedAsItsAddressByDoubleClick) {
    main.rows = {{true, "x@y.test (2)"}, {true, "bob@x.org"}};
    open({"bob@x.org"});
    EXPECT_EQ(picker.windowTitle(), "  Vantro");
    ASSERT_EQ(picker.List1.entries(), QStringList{"x@y.test"});
    EXPECT_TRUE(picker.List1.enabled());
    // A double click selects the entry with its first press.
    auto* list = static_cast<QListWidget*>(picker.List1.widget());
    // Emitting the signal by hand does not move the selection, so the entry is selected here
    // first.
    picker.List1.setListIndex(0);
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(target.List3.entries(), QStringList({"bob@x.org", "x@y.test"}));
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(RecipientPicker, TypingAndEnterAddsTheTextAListClickAfterwardsTakesTheList) {
    open();
    typeKeys(picker.Text1.widget(), "c@d.test");
    EXPECT_EQ(picker.Text1.text(), "c@d.test");
    // No button is clicked: Enter reaches the default button, and the typing before it has made
    // the box the source.
    pressEnter(picker.Text1.widget());
    EXPECT_EQ(target.List3.entries(), QStringList{"c@d.test"});
    EXPECT_FALSE(picker.isVisible());

    frmAddEmail again(main, &target);
    again.Initalise(target.List3);
    again.show();
    typeKeys(again.Text1.widget(), "e@f.test");
    again.List1.setListIndex(2);
    again.Command1.click();
    EXPECT_EQ(target.List3.entries(), QStringList({"c@d.test", "bob@x.org"}));
}

TEST_F(RecipientPicker, AnEmptyTextDoesNothingAnInvalidOneIsRefusedWithItsMessage) {
    open();
    // Without this click the list would be the source and Command1 would close the picker, as in
    // the test with nothing selected.
    clickText();
    picker.Command1.click();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());

    typeKeys(picker.Text1.widget(), "nobody");
    picker.Command1.click();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(dialogs.messages(), QStringList{"Please enter a valid email address!"});
    EXPECT_EQ(platform::msgBoxIcon(dialogs.shown[0].style), platform::vbExclamation);
    // The refused text is left selected, so the next key typed replaces it.
    EXPECT_EQ(static_cast<QLineEdit*>(picker.Text1.widget())->selectedText(), "nobody");
    EXPECT_TRUE(target.List3.entries().isEmpty());
}

TEST_F(RecipientPicker, TheListAsSourceWithNothingSelectedClosesAddingNothing) {
    // Neither the box nor the list is touched, so the source is still the one set at opening, the
    // list.
    open();
    picker.Command1.click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(target.List3.entries().isEmpty());
}

TEST_F(RecipientPicker, EveryMailboxListedLeavesTheListEmptyAndDisabled) {
    // Both spellings of ann are needed, since the comparison is by case and either one missing
    // would leave an entry on offer.
    open({"ann@x.org", "Ann@x.org", "bob@x.org"});
    EXPECT_EQ(picker.List1.listCount(), 0);
    EXPECT_FALSE(picker.List1.enabled());
    EXPECT_FALSE(picker.Label1.enabled());
    typeKeys(picker.Text1.widget(), "ann@x.org"); // a typed address is not compared
    // Command2 closes without adding, so the valid address just typed is dropped and the count
    // stays at three.
    picker.Command2.click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(target.List3.listCount(), 3);
}
