#pragma once
// The recipient picker: adds one address to the recipient list of the dialog that opened it,
// either a mailbox of the profile that the list does not hold yet or a typed address. Shown
// modal over that dialog; Add, Cancel and the title bar's close all close it.

#include "options/OptionsHost.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace options {

using namespace platform::controls;

class frmAddEmail : public QDialog {
    Q_OBJECT
public:
    // `host` gives the main window's mailboxes and must outlive the picker.
    frmAddEmail(OptionsHost& host, QWidget* owner);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    Label Label1{Controls, "Label1"};
    ListBox List1{Controls, "List1"};
    Label Label2{Controls, "Label2"};
    TextBox Text1{Controls, "Text1"};
    CommandButton Command1{Controls, "Command1"}; // "Add"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"

    // Remembers `target`, which must outlive the picker, and offers the mailbox addresses it
    // does not hold.
    void Initalise(ListBox& target);

    void Command1_Click();
    void Command2_Click();
    void List1_Click();
    void List1_DblClick();
    void Text1_Click();
    void Text1_KeyPress();

private:
    enum class Source { List, Text };

    void Arrange();

    OptionsHost& host_;
    ListBox* target_ = nullptr;
    Source source_ = Source::List;
};

// The "Add" of a recipient list: the picker modal over `owner`; afterwards the list's last
// entry is selected and its Delete button `remove` enabled, when the list holds any.
void AddRecipient(OptionsHost& host, QWidget* owner, ListBox& list, CommandButton& remove);

} // namespace options
