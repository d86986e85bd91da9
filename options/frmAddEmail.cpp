/*
 * Lets the user pick a mailbox address or type one, and appends it to the list box given to
 * Initalise(). The handlers of the list and the text box only note in source_ which of the two was
 * used last; Command1_Click() reads that to decide where the address comes from. AddRecipient()
 * runs the whole sequence: make the picker, Initalise(), exec(), then update the caller's list.
 */
#include "options/frmAddEmail.h"

#include "core/Module1.h"
#include "options/DialogLists.h"
#include "options/RecipientChoices.h"
#include "options/TwipsPlace.h"
#include "platform/Dialogs.h"

namespace options {

frmAddEmail::frmAddEmail(OptionsHost& host, QWidget* owner) : QDialog(owner), host_(host) {
    setWindowTitle(QStringLiteral("  Vantro"));
    Frame1.setCaption(QStringLiteral(" Recipient: "));
    Label1.setCaption(QStringLiteral("Either select an existing account..."));
    Label2.setCaption(QStringLiteral("... or type some other email address here:"));
    Command1.setCaption(QStringLiteral("Add"));
    Command1.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    Arrange();
    connect(&Command1, &CommandButton::clicked, this, &frmAddEmail::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmAddEmail::Command2_Click);
    connect(&List1, &ListBox::clicked, this, &frmAddEmail::List1_Click);
    connect(&List1, &ListBox::dblClick, this, &frmAddEmail::List1_DblClick);
    connect(&Text1, &TextBox::clicked, this, &frmAddEmail::Text1_Click);
    connect(&Text1, &TextBox::keyPress, this, &frmAddEmail::Text1_KeyPress);
}

void frmAddEmail::Arrange() {
    setFixedSize(platform::twipsToPixels(4575), platform::twipsToPixels(3735));
    placeTwips(Frame1, this, 120, 120, 4335, 3015);
    // Positions inside the frame count from its container, not from the dialog.
    QWidget* f1 = Frame1.container();
    placeTwips(Label1, f1, 240, 300, 3855, 255);
    placeTwips(List1, f1, 240, 600, 3855, 1230);
    placeTwips(Label2, f1, 240, 1950, 3855, 255);
    placeTwips(Text1, f1, 240, 2280, 3855, 285);
    placeTwips(Command1, this, 1080, 3240, 1095, 375);
    placeTwips(Command2, this, 2280, 3240, 1095, 375);
    // The typed address comes first: the box has the focus when the picker opens.
    SetTabOrder({&Text1, &List1, &Command1, &Command2});
    Text1.setFocus();
}

// Has to run before the picker is shown: without a target, Add closes the picker and adds nothing.
void frmAddEmail::Initalise(ListBox& target) {
    target_ = &target;
    List1.clear();
    for (const QString& address : RecipientChoices(host_.mailboxRows(), target.entries()))
        List1.addItem(address);
    // With no mailbox left to offer, the list and its label are greyed and only typing remains.
    const bool offered = List1.listCount() > 0;
    List1.setEnabled(offered);
    List1.setUsableBackground(offered);
    Label1.setEnabled(offered);
}

void frmAddEmail::List1_Click() {
    source_ = Source::List;
}

void frmAddEmail::Text1_Click() {
    source_ = Source::Text;
}

void frmAddEmail::Text1_KeyPress() {
    // Needed besides the click, since the box can be reached by keyboard and has the focus from
    // the start.
    source_ = Source::Text;
}

void frmAddEmail::List1_DblClick() {
    // Leaves source_ alone, so it relies on the list being the current source already.
    Command1_Click();
}

void frmAddEmail::Command1_Click() {
    QString address;
    if (source_ == Source::List) {
        address = List1.text();
    } else {
        address = Text1.text();
        // An empty box is no error: the picker just stays open.
        if (address.isEmpty()) return;
        if (!core::IsValidEmail(address)) {
            platform::dialogs().messageBox(QStringLiteral("Please enter a valid email address!"),
                                           platform::vbExclamation);
            // The rejected text is selected, so that typing replaces it.
            Text1.selectAll();
            Text1.setFocus();
            return;
        }
    }
    // Typed text has passed this test above. For a list entry it is the only one: an entry that
    // fails is left out without a message, and the picker closes all the same.
    if (target_ && core::IsValidEmail(address)) target_->addItem(address);
    accept();
}

void frmAddEmail::Command2_Click() {
    reject();
}

void AddRecipient(OptionsHost& host, QWidget* owner, ListBox& list, CommandButton& remove) {
    frmAddEmail picker(host, owner);
    picker.Initalise(list);
    // Returns only when the picker has closed, so the references it holds to `host` and `list`
    // stay valid throughout. Its result is not used; what follows depends only on what the list
    // now holds.
    picker.exec();
    if (list.listCount() == 0) return;
    list.setListIndex(list.listCount() - 1);
    remove.setEnabled(true);
}

} // namespace options
