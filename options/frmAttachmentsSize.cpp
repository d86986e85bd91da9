/*
 * Edits the size limit for forwarded attachments: one option pair for the size, another for whom
 * it covers, and a recipient list. Initalise resets the form, fills the recipient list and the
 * size box, loads the saved choices over the defaults and then works out which controls are
 * usable. Clicks on either option pair go through the same calculation, so the dependent controls
 * follow the choices from one place. OK and Apply share one save method; Cancel closes without
 * calling it.
 */
#include "options/frmAttachmentsSize.h"

#include "core/Module1.h"
#include "core/OptionFile.h"
#include "core/ProfileFiles.h"
#include "core/ShowHelp.h"
#include "core/SizeLimitFile.h"
#include "options/DialogLists.h"
#include "options/SizeLimitEntries.h"
#include "options/TwipsPlace.h"
#include "options/frmAddEmail.h"

namespace options {

// Qt::Window keeps this a separate top-level window even when a parent is given.
frmAttachmentsSize::frmAttachmentsSize(OptionsHost& host, QWidget* parent)
    : QDialog(parent, Qt::Window), host_(host) {
    setWindowTitle(QStringLiteral("  Forwarded Attachments: Size  "));
    Frame1.setCaption(QStringLiteral("  Forwarded Attachments "));
    Psize[0].setCaption(QStringLiteral("Forward all sizes"));
    Psize[1].setCaption(QStringLiteral("Only if less than"));
    FSquash.setCaption(QStringLiteral(" Apply the above rule to: "));
    PApplyTo[0].setCaption(QStringLiteral("ALL forwarded messages"));
    PApplyTo[1].setCaption(QStringLiteral("Messages with these recipients:"));
    Command9.setCaption(QStringLiteral("Add"));
    Command10.setCaption(QStringLiteral("Delete"));
    Command1.setCaption(QStringLiteral("OK"));
    Command1.setDefault(true);
    Command4.setCaption(QStringLiteral("Apply"));
    Command2.setCaption(QStringLiteral("Cancel"));
    Command3.setCaption(QStringLiteral("Help"));
    Arrange();
    ConnectHandlers();
    ResetToDesign();
}

void frmAttachmentsSize::Arrange() {
    setFixedSize(platform::twipsToPixels(4815), platform::twipsToPixels(4380));
    placeTwips(Frame1, this, 120, 120, 4575, 1095);
    QWidget* f1 = Frame1.container();
    placeTwips(Psize[0], f1, 240, 300, 2000, 255);
    placeTwips(Psize[1], f1, 240, 660, 1935, 255);
    placeTwips(PCboMax, f1, 2280, 600, 1335, 315);
    placeTwips(FSquash, this, 120, 1320, 4575, 2415);
    QWidget* fs = FSquash.container();
    placeTwips(PApplyTo[0], fs, 240, 300, 2775, 255);
    placeTwips(PApplyTo[1], fs, 240, 600, 3495, 255);
    placeTwips(List3, fs, 240, 960, 3015, 1275);
    placeTwips(Command9, fs, 3360, 960, 1095, 375);
    placeTwips(Command10, fs, 3360, 1440, 1095, 375);
    placeTwips(Command1, this, 120, 3840, 1095, 375);
    placeTwips(Command4, this, 1320, 3840, 1095, 375);
    placeTwips(Command2, this, 2520, 3840, 1095, 375);
    placeTwips(Command3, this, 3720, 3840, 1095, 375);
    SetTabOrder({&Psize[0], &Psize[1], &PCboMax, &PApplyTo[0], &PApplyTo[1], &List3, &Command9,
                 &Command10, &Command1, &Command4, &Command2, &Command3});
}

void frmAttachmentsSize::ConnectHandlers() {
    connect(&Command1, &CommandButton::clicked, this, &frmAttachmentsSize::Command1_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmAttachmentsSize::Command4_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmAttachmentsSize::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmAttachmentsSize::Command3_Click);
    connect(&Command9, &CommandButton::clicked, this, &frmAttachmentsSize::Command9_Click);
    connect(&Command10, &CommandButton::clicked, this, &frmAttachmentsSize::Command10_Click);
    Psize.connect(&OptionButton::clicked, this, [this](int Index) { Psize_Click(Index); });
    PApplyTo.connect(&OptionButton::clicked, this, [this](int Index) { PApplyTo_Click(Index); });
    onHelpKey(this,
              {&Command10, &Command2, &Command4, &Command9, &List3, &PApplyTo[0], &PApplyTo[1],
               &PCboMax, &Psize[0], &Psize[1]},
              [this] { Command3_Click(); });
    // F1 on OK saves and closes, as OK does.
    onKeyDown(Command1, [this](int& KeyCode, int) {
        if (KeyCode != vbKeyF1) return;
        // KeyCode is a reference, and by the Visual Basic convention setting it to 0 cancels the
        // key. Command1 is not in the onHelpKey list above, so F1 has this one meaning on it.
        KeyCode = 0;
        Command1_Click();
    });
}

void frmAttachmentsSize::ResetToDesign() {
    List3.clear();
    PCboMax.clear();
    // The list has just been emptied, so there is nothing to delete.
    Command10.setEnabled(false);
    PApplyTo[1].setValue(true);
    Psize[0].setValue(true);
}

void frmAttachmentsSize::Initalise() {
    ResetToDesign();
    const core::ProfileFiles files = core::ProfileFiles::current();
    AddNonEmptyLines(List3, files.SizeLimitRecipientList());
    // The size entries go in before the settings are loaded, so that a saved size has an entry to
    // match.
    for (const QString& entry : SizeLimitEntries())
        PCboMax.addItem(entry);
    if (Psize[0].value()) Psize_Click(0);
    if (Psize[1].value()) Psize_Click(1);
    // Chosen before the load, so a file that holds no size leaves this default in place.
    if (PCboMax.listIndex() < 0) PCboMax.setListIndex(kDefaultSizeEntry);
    core::LoadFormSettings(files.SquasherOptions(), Controls);
    // A size saved with a decimal comma finds its entry too.
    for (const QStringList& fields : core::ReadOptionFields(files.SquasherOptions()))
        if (fields[0] == u"PCboMax" && fields[1] == u"0")
            PCboMax.setText(core::SizeWithDecimalPoint(core::UnescapeField(fields[2])));
    // Has to follow the load, because it reads the option buttons that the file may just have
    // changed.
    SyncSizeControls();
}

void frmAttachmentsSize::SyncSizeControls() {
    // With "Forward all sizes" chosen everything below is disabled, whatever PApplyTo says. With a
    // limit for ALL messages the option pair is usable but the list is not; the list needs both
    // the limit and PApplyTo[1].
    const bool limited = !Psize[0].value();
    FSquash.setEnabled(limited);
    PApplyTo[0].setEnabled(limited);
    PApplyTo[1].setEnabled(limited);
    EnableRecipientList(List3, Command9, Command10, limited && PApplyTo[1].value());
}

// The size box follows Index while SyncSizeControls reads the buttons themselves, so a direct
// caller must pass the index of the button that is chosen, as Initalise does by testing the value
// first.
void frmAttachmentsSize::Psize_Click(int Index) {
    SyncSizeControls();
    PCboMax.setEnabled(Index == 1);
    PCboMax.setUsableBackground(Index == 1);
}

void frmAttachmentsSize::PApplyTo_Click(int) {
    SyncSizeControls();
}

void frmAttachmentsSize::Command9_Click() {
    AddRecipient(host_, this, List3, Command10);
}

void frmAttachmentsSize::Command10_Click() {
    DeleteSelectedEntry(List3, Command10);
}

bool frmAttachmentsSize::SaveSizeSettings() {
    const core::ProfileFiles files = core::ProfileFiles::current();
    // Both writes run, in this order, before AllSaved is entered, so a failure of the first does
    // not keep the second from being tried. Each result is paired with its path so that the
    // failing file can be named.
    return AllSaved({
        {files.SquasherOptions(), core::SaveSharedFormSettings(files.SquasherOptions(), Controls)},
        {files.SizeLimitRecipientList(),
         core::WriteSizeLimitRecipientList(files.SizeLimitRecipientList(), List3.entries())},
    });
}

void frmAttachmentsSize::Command1_Click() {
    if (SaveSizeSettings()) close();
}

void frmAttachmentsSize::Command4_Click() {
    // The result is not needed here, since the dialog stays open either way.
    SaveSizeSettings();
}

void frmAttachmentsSize::Command2_Click() {
    // Drops only what was changed since the last Apply; files already written stay as they are.
    close();
}

void frmAttachmentsSize::Command3_Click() {
    core::ShowHelp(QStringLiteral("Attachment Sizes"), this);
}

} // namespace options
