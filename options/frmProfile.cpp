/*
 * Drives the profile dialog by passing each user action to dialog_ and then redrawing the controls
 * from it. The constructor sets captions, lays out the controls and connects the buttons, but
 * fills in no profile data; that comes with Initalise. New, Use and Delete each act on dialog_ and
 * end in Show, which copies its label, entries, selection and OK state back. OK and Cancel end the
 * dialog with accept and reject.
 */
#include "options/frmProfile.h"

#include "core/ShowHelp.h"

#include <QBoxLayout>

namespace options {

frmProfile::frmProfile(core::ProfileSwitchHost& host, QWidget* owner)
    : QDialog(owner), dialog_(host) {
    setWindowTitle(QStringLiteral("  Vantro: Change Profile"));
    Frame1.setCaption(QStringLiteral("Current Profile"));
    Frame2.setCaption(QStringLiteral("Previous Profiles"));
    Label1.setCaption(QStringLiteral("Previous Profiles:"));
    Command5.setCaption(QStringLiteral("Use"));
    Command6.setCaption(QStringLiteral("Delete"));
    Command1.setCaption(QStringLiteral("New Profile"));
    Command3.setCaption(QStringLiteral("OK"));
    // Starts disabled so that the first Show can see OK become available and move the focus to it.
    Command3.setEnabled(false);
    Command2.setCaption(QStringLiteral("Cancel"));
    Command4.setCaption(QStringLiteral("Help"));
    Arrange();

    connect(&Command1, &CommandButton::clicked, this, &frmProfile::Command1_Click);
    connect(&Command5, &CommandButton::clicked, this, &frmProfile::Command5_Click);
    connect(&Command6, &CommandButton::clicked, this, &frmProfile::Command6_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmProfile::Command3_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmProfile::Command2_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmProfile::Command4_Click);
    onHelpKey(this, {&Command1, &Command2, &Command3, &Command5, &Command6, &cProfiles},
              [this] { Command4_Click(); });
}

void frmProfile::Arrange() {
    auto* current = new QVBoxLayout(Frame1.container());
    current->addWidget(lProfile.widget());
    auto* previous = new QHBoxLayout(Frame2.container());
    for (Control* control :
         std::initializer_list<Control*>{&Label1, &cProfiles, &Command5, &Command6})
        previous->addWidget(control->widget());
    // Has no parent yet; addLayout below hands it to the window's layout, which then owns it.
    auto* buttons = new QHBoxLayout;
    for (CommandButton* button : {&Command1, &Command3, &Command2, &Command4})
        buttons->addWidget(button->widget());
    auto* window = new QVBoxLayout(this);
    window->addWidget(Frame1.widget());
    window->addWidget(Frame2.widget());
    window->addLayout(buttons);
    window->setSizeConstraint(QLayout::SetFixedSize);
}

void frmProfile::Show() {
    lProfile.setCaption(dialog_.label());
    cProfiles.clear();
    for (const QString& name : dialog_.entries())
        cProfiles.addItem(name);
    if (dialog_.selected() >= 0) cProfiles.setListIndex(dialog_.selected());
    // Read before the button is updated, since the focus moves only on the change from disabled to
    // enabled. A refresh with OK already enabled leaves the focus alone.
    const bool wasEnabled = Command3.enabled();
    Command3.setEnabled(dialog_.okEnabled());
    if (dialog_.okEnabled() && !wasEnabled) Command3.setFocus();
}

void frmProfile::Initalise(const QString& sProfile, const QString& sExclude) {
    dialog_.Initalise(sProfile, sExclude);
    Show();
}

void frmProfile::Command1_Click() {
    dialog_.NewProfile();
    Show();
}

void frmProfile::Command5_Click() {
    // No handler follows the combo box as its selection changes, so the index is handed over just
    // before the operation.
    dialog_.select(cProfiles.listIndex());
    dialog_.Use();
    Show();
}

void frmProfile::Command6_Click() {
    dialog_.select(cProfiles.listIndex());
    dialog_.Delete();
    Show();
}

void frmProfile::Command3_Click() {
    if (dialog_.Ok()) accept();
}

void frmProfile::Command2_Click() {
    reject();
}

void frmProfile::Command4_Click() {
    core::ShowHelp(QStringLiteral("Change Profile"), this);
}

} // namespace options
