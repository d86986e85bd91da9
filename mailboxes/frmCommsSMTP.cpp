/*
 * Lets the user choose between the incoming logon and a separate one for outgoing mail. Initalise
 * fills the fields and picks the option, and usePoP_Click then enables the fields to match. OK
 * copies everything into the parent dialog's variables before closing, while Cancel closes without
 * touching them.
 */
#include "mailboxes/frmCommsSMTP.h"

#include "mailboxes/frmComms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mailboxes {

frmCommsSMTP::frmCommsSMTP(frmComms& comms) : QDialog(&comms), comms_(comms) {
    setObjectName(QStringLiteral("frmCommsSMTP"));
    setWindowTitle(QStringLiteral("  Outgoing Mail Server"));
    setModal(true);
    Frame1.setCaption(QStringLiteral("  Logon Information  "));
    usePoP[0].setCaption(QStringLiteral("Use the same logon as my incoming mail server"));
    usePoP[1].setCaption(QStringLiteral("Use the logon below:"));
    Label2.setCaption(QStringLiteral("Username"));
    sPass.setCaption(QStringLiteral("Password"));
    sPassword.setPasswordChar(true);
    Command3.setCaption(QStringLiteral("OK"));
    Command3.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    PlaceControls();

    usePoP[0].setValue(true);
    // No handler is connected yet, so this direct call is what greys out the logon fields at the
    // start.
    usePoP_Click(0);
    usePoP.connect(&OptionButton::clicked, this, [this](int Index) { usePoP_Click(Index); });
    connect(&Command3, &CommandButton::clicked, this, &frmCommsSMTP::Command3_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmCommsSMTP::Command2_Click);
}

void frmCommsSMTP::PlaceControls() {
    auto* logon = new QGridLayout(Frame1.container());
    logon->addWidget(usePoP[0].widget(), 0, 0, 1, 2);
    logon->addWidget(usePoP[1].widget(), 1, 0, 1, 2);
    logon->addWidget(Label2.widget(), 2, 0);
    logon->addWidget(sLogin.widget(), 2, 1);
    logon->addWidget(sPass.widget(), 3, 0);
    logon->addWidget(sPassword.widget(), 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3.widget());
    buttons->addWidget(Command2.widget());
    auto* column = new QVBoxLayout(this);
    column->addWidget(Frame1.widget());
    column->addLayout(buttons);
}

void frmCommsSMTP::Initalise(const QString& inUsePop, const QString& inLogin,
                             const QString& inPassword) {
    sLogin.setText(inLogin);
    sPassword.setText(inPassword);
    // Just the exact text "False" picks the separate logon; "True", an empty value or anything
    // else falls back to the incoming one.
    usePoP[inUsePop == u"False" ? 1 : 0].setValue(true);
    usePoP_Click(0);
}

void frmCommsSMTP::usePoP_Click(int) {
    const bool own = usePoP[1].value();
    sLogin.setEnabled(own);
    // With passwords not remembered, the user can still type a separate username but no password.
    sPassword.setEnabled(own && comms_.RemembersPasswords());
    Label2.setEnabled(own);
    sPass.setEnabled(own);
}

void frmCommsSMTP::SaveSmtpLogon() {
    // The texts are handed over even when the first option is chosen, so a logon typed earlier
    // survives switching back and forth.
    comms_.sLogin = sLogin.text();
    comms_.sPassword = sPassword.text();
    comms_.sRememberPassword = usePoP[0].value() ? QStringLiteral("True") : QStringLiteral("False");
}

void frmCommsSMTP::Command3_Click() {
    SaveSmtpLogon();
    accept();
}

void frmCommsSMTP::Command2_Click() {
    reject();
}

} // namespace mailboxes
