/*
 * Edits the squash length, the layout choice and the recipient list of the current profile. The
 * constructor builds the window at fixed positions, connects the handlers and puts the controls in
 * their design state; Initalise repeats that reset and then loads the stored recipients and
 * options. Until OK the edits stay in the controls, where small handlers keep the length text and
 * the enabled buttons in step. OK writes both files and closes the window only if both were saved.
 */
#include "options/frmSquasher.h"

#include "core/OptionFile.h"
#include "core/ProfileFiles.h"
#include "core/ShowHelp.h"
#include "core/SquasherFiles.h"
#include "options/DialogLists.h"
#include "options/SquashLength.h"
#include "options/TwipsPlace.h"
#include "options/frmAddEmail.h"

namespace options {

frmSquasher::frmSquasher(OptionsHost& host, QWidget* parent)
    : QDialog(parent, Qt::Window), host_(host) {
    setWindowTitle(QStringLiteral("Text squasher"));
    Frame2.setCaption(QStringLiteral(" Message size "));
    Label1.setCaption(QStringLiteral("Squash text to:"));
    Label10.setCaption(QStringLiteral("Characters long"));
    Frame1.setCaption(QStringLiteral(" Reformat "));
    PSquashFormat[0].setCaption(QStringLiteral("Original (Subj + Msg)"));
    PSquashFormat[1].setCaption(QStringLiteral("All in Subject"));
    PSquashFormat[2].setCaption(QStringLiteral("All in Msg Body"));
    FSquash.setCaption(QStringLiteral(" Apply to"));
    PSquashApplyTo[0].setCaption(QStringLiteral("ALL forwarded messages"));
    PSquashApplyTo[1].setCaption(QStringLiteral("Messages to these recipients only:"));
    Command3.setCaption(QStringLiteral("Add"));
    Command10.setCaption(QStringLiteral("Delete"));
    Command1.setCaption(QStringLiteral("OK"));
    Command1.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    Command4.setCaption(QStringLiteral("Help"));
    Arrange();
    ConnectHandlers();
    ResetToDesign();
}

void frmSquasher::Arrange() {
    // A twip is 1/1440 inch, so at 96 dots per inch the window is 321 by 340 pixels.
    setFixedSize(platform::twipsToPixels(4815), platform::twipsToPixels(5100));
    // The numbers are left, top, width and height, counted from the parent given: the window here,
    // a frame's container for the controls inside it.
    placeTwips(Frame2, this, 120, 120, 4575, 735);
    QWidget* f2 = Frame2.container();
    placeTwips(Label1, f2, 240, 330, 1455, 255);
    placeTwips(PTxtSquashChars, f2, 1740, 300, 735, 285);
    placeTwips(Label10, f2, 2580, 330, 1455, 255);
    placeTwips(Frame1, this, 120, 960, 4575, 1095);
    QWidget* f1 = Frame1.container();
    // Rows are 270 twips apart, so the tops are 240, 510 and 780, and a height of 255 leaves 15
    // between them.
    for (int i = 0; i < 3; ++i)
        placeTwips(PSquashFormat[i], f1, 240, 240 + 270 * i, 2535, 255);
    placeTwips(FSquash, this, 120, 2160, 4575, 2295);
    QWidget* fs = FSquash.container();
    placeTwips(PSquashApplyTo[0], fs, 240, 240, 2775, 255);
    placeTwips(PSquashApplyTo[1], fs, 240, 540, 3735, 255);
    placeTwips(List1, fs, 240, 900, 3015, 1215);
    placeTwips(Command3, fs, 3360, 900, 1095, 375);
    placeTwips(Command10, fs, 3360, 1380, 1095, 375);
    placeTwips(Command1, this, 1200, 4560, 1095, 375);
    placeTwips(Command2, this, 2400, 4560, 1095, 375);
    placeTwips(Command4, this, 3600, 4560, 1095, 375);
    // The controls are declared in the order of the settings file, with the option buttons
    // reversed, so the Tab order has to be set separately.
    SetTabOrder({&PTxtSquashChars, &PSquashFormat[0], &PSquashFormat[1], &PSquashFormat[2],
                 &PSquashApplyTo[0], &PSquashApplyTo[1], &List1, &Command3, &Command10, &Command1,
                 &Command2, &Command4});
}

void frmSquasher::ConnectHandlers() {
    connect(&Command1, &CommandButton::clicked, this, &frmSquasher::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmSquasher::Command2_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmSquasher::Command4_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmSquasher::Command3_Click);
    connect(&Command10, &CommandButton::clicked, this, &frmSquasher::Command10_Click);
    connect(&List1, &ListBox::clicked, this, &frmSquasher::List1_Click);
    connect(&PTxtSquashChars, &TextBox::lostFocus, this, &frmSquasher::PTxtSquashChars_LostFocus);
    PSquashApplyTo.connect(&OptionButton::clicked, this,
                           [this](int Index) { PSquashApplyTo_Click(Index); });
}

void frmSquasher::ResetToDesign() {
    List1.clear();
    PTxtSquashChars.setText(QStringLiteral("80"));
    PSquashFormat[0].setValue(true);
    PSquashApplyTo[1].setValue(true);
    // The design state's enabling, which a stored apply-to choice alone changes.
    EnableRecipientList(List1, Command3, Command10, true);
    // Must follow EnableRecipientList, which is handed this button too: the list was just emptied,
    // so there is nothing to delete.
    Command10.setEnabled(false);
}

void frmSquasher::Initalise() {
    ResetToDesign();
    // Looked up on each call, so a dialog filled again after a profile switch reads the new
    // profile's files.
    const core::ProfileFiles files = core::ProfileFiles::current();
    AddNonEmptyLines(List1, files.SquashRecipientList());
    core::LoadFormSettings(files.SquasherOptions(), Controls);
}

void frmSquasher::PSquashApplyTo_Click(int Index) {
    // Index 1 is the choice for listed recipients only; with index 0 every forwarded message is
    // squashed and the list plays no part.
    EnableRecipientList(List1, Command3, Command10, Index == 1);
}

void frmSquasher::List1_Click() {
    // A click in an empty list selects nothing, so Delete stays as it was.
    if (List1.listCount() > 0) Command10.setEnabled(true);
}

void frmSquasher::PTxtSquashChars_LostFocus() {
    // The corrected text goes back into the box, so the user sees the same length that is later
    // saved.
    PTxtSquashChars.setText(SquashLengthText(PTxtSquashChars.text()));
}

void frmSquasher::Command3_Click() {
    AddRecipient(host_, this, List1, Command10);
}

void frmSquasher::Command10_Click() {
    DeleteSelectedEntry(List1, Command10);
}

bool frmSquasher::SaveSquasherSettings() {
    // OK by Enter leaves the focus in the length box: its text is made whole here as well.
    PTxtSquashChars_LostFocus();
    const core::ProfileFiles files = core::ProfileFiles::current();
    // Both writes run while the list is being built, before AllSaved looks at the results. If the
    // options fail, the recipients are still written; the result is then false, and pressing OK
    // again repeats both.
    return AllSaved({
        {files.SquasherOptions(), core::SaveSharedFormSettings(files.SquasherOptions(), Controls)},
        {files.SquashRecipientList(),
         core::WriteSquashRecipientList(files.SquashRecipientList(), List1.entries())},
    });
}

void frmSquasher::Command1_Click() {
    if (SaveSquasherSettings()) close();
}

void frmSquasher::Command2_Click() {
    // Writes no file; edits left in the controls are replaced by the next Initalise.
    close();
}

void frmSquasher::Command4_Click() {
    core::ShowHelp(QStringLiteral("Text Squasher"), this);
}

} // namespace options
