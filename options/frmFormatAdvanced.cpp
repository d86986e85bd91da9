/*
 * Lets the user change four values on copies of the main window's controls and hands them back on
 * OK. One table of names and indexes drives both directions, so a control takes part only if it is
 * listed there and found on both sides. The two check boxes also decide whether the placement
 * choice is enabled. Call Initalise before showing the dialog; without it, OK would copy the
 * constructor's defaults over the main window's values.
 */
#include "options/frmFormatAdvanced.h"

#include "core/ShowHelp.h"

#include <QBoxLayout>

namespace options {

namespace {

// The main window's controls this dialog edits, as (name, index); the dialog's own controls
// carry the same names and indexes. Copied in this order both ways.
constexpr std::pair<const char16_t*, int> kEdited[] = {
    {u"PAddHeaders", 0}, {u"PAddDescription", 0}, {u"PTopOfMessage", 0}, {u"PTopOfMessage", 1}};

} // namespace

frmFormatAdvanced::frmFormatAdvanced(OptionsHost& host) : QDialog(host.ownerWindow()), host_(host) {
    setWindowTitle(QStringLiteral("  Forwarded Message Format - Advanced"));
    Label1.setCaption(QStringLiteral("(These options apply to Forwarded message only)"));
    Frame1.setCaption(QStringLiteral("  Add extra data to message:  "));
    PAddHeaders.setCaption(QStringLiteral("Original message Headers "));
    PAddDescription.setCaption(QStringLiteral("Reason for Forwarding"));
    Frame2.setCaption(QStringLiteral("  Place at:  "));
    PTopOfMessage[0].setCaption(QStringLiteral("Top of message"));
    PTopOfMessage[1].setCaption(QStringLiteral("Bottom of message"));
    PTopOfMessage[1].setValue(true);
    Command2.setCaption(QStringLiteral("OK"));
    Command2.setDefault(true);
    Command3.setCaption(QStringLiteral("Cancel"));
    Command1.setCaption(QStringLiteral("Help"));
    Arrange();

    connect(&Command2, &CommandButton::clicked, this, &frmFormatAdvanced::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmFormatAdvanced::Command3_Click);
    connect(&Command1, &CommandButton::clicked, this, &frmFormatAdvanced::Command1_Click);
    connect(&PAddHeaders, &CheckBox::clicked, this, &frmFormatAdvanced::PAddHeaders_Click);
    connect(&PAddDescription, &CheckBox::clicked, this, &frmFormatAdvanced::PAddDescription_Click);
    // Sets the placement group to match the check boxes before any click or Initalise.
    SyncPlacementOptions();
}

void frmFormatAdvanced::Arrange() {
    auto* frame1 = new QVBoxLayout(Frame1.container());
    frame1->addWidget(PAddHeaders.widget());
    frame1->addWidget(PAddDescription.widget());
    auto* frame2 = new QVBoxLayout(Frame2.container());
    frame2->addWidget(PTopOfMessage[0].widget());
    frame2->addWidget(PTopOfMessage[1].widget());
    auto* buttons = new QHBoxLayout;
    for (CommandButton* button : {&Command2, &Command3, &Command1})
        buttons->addWidget(button->widget());
    auto* window = new QVBoxLayout(this);
    window->addWidget(Label1.widget());
    window->addWidget(Frame1.widget());
    window->addWidget(Frame2.widget());
    window->addLayout(buttons);
    // Ties the dialog's size to what the layout asks for, so it cannot be resized by hand and
    // grows with longer captions.
    window->setSizeConstraint(QLayout::SetFixedSize);
}

void frmFormatAdvanced::Initalise() {
    for (const auto& [name, index] : kEdited) {
        Control* mine = Controls.find(QString::fromUtf16(name), index);
        ControlView* theirs = host_.optionControl(QString::fromUtf16(name), index);
        // A control not found on either side is skipped without a message, so a name misspelt in
        // kEdited shows up only as a value that is not copied.
        if (mine && theirs) mine->setValueText(theirs->valueText());
    }
    SyncPlacementOptions();
}

void frmFormatAdvanced::SyncPlacementOptions() {
    // One ticked box is enough: with headers off and the reason on, the placement can be chosen;
    // with both off, it cannot.
    const bool extras =
        PAddDescription.value() == CheckBox::Checked || PAddHeaders.value() == CheckBox::Checked;
    PTopOfMessage[0].setEnabled(extras);
    PTopOfMessage[1].setEnabled(extras);
    Frame2.setEnabled(extras);
}

void frmFormatAdvanced::PAddHeaders_Click() {
    SyncPlacementOptions();
}

void frmFormatAdvanced::PAddDescription_Click() {
    SyncPlacementOptions();
}

void frmFormatAdvanced::Command2_Click() {
    for (const auto& [name, index] : kEdited) {
        const Control* mine = Controls.find(QString::fromUtf16(name), index);
        ControlView* theirs = host_.optionControl(QString::fromUtf16(name), index);
        // Values are copied whether or not their controls are enabled. If both extras are unticked
        // while "Top of message" is chosen, the main window still receives that choice.
        if (mine && theirs) theirs->setValueText(mine->valueText());
    }
    accept();
}

void frmFormatAdvanced::Command3_Click() {
    reject();
}

void frmFormatAdvanced::Command1_Click() {
    core::ShowHelp(QStringLiteral("Format Advanced"), this);
}

} // namespace options
