#pragma once
// A window with one control of every kind, for the tests of the control model and option files.

#include "platform/controls/Controls.h"

#include <QWidget>

namespace testing_support {

using namespace platform::controls;

class TestWindow : public QWidget {
public:
    ControlCollection Controls{this};
    CommandButton Command1{Controls, "Command1"};
    TextBox PTxtName{Controls, "PTxtName"};
    ComboBox PCboRun{Controls, "PCboRun"};
    ComboBox cTyped{Controls, "cTyped", 0, ComboStyle::DropdownCombo};
    ListBox PLstPeople{Controls, "PLstPeople"};
    Label PLblNote{Controls, "PLblNote"};
    CheckBox PViewMessage{Controls, "PViewMessage"};
    CheckBox PAttachments{Controls, "PAttachments"};
    ControlArray<OptionButton> PLog{Controls, "PLog", {1, 0, 2}};
    // Not option controls: a three-letter name, a lower-case "p", a button with a "P" name.
    TextBox Pop{Controls, "Pop"};
    CheckBox pBar{Controls, "pBar"};
    CommandButton Print{Controls, "Print"};
    Label Label1{Controls, "Label1"};

    // Fills the drop-down list, as every window does before it loads its option file.
    void fillRun() {
        for (const char* entry : {"5 Minutes", "30 Minutes", "1 Hour"})
            PCboRun.addItem(QString::fromLatin1(entry));
    }
};

} // namespace testing_support
