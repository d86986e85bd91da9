/*
 * Shows two port boxes and two check boxes over the server settings dialog and copies them into it
 * only on OK. The constructor fills in defaults, places the controls and wires the signals;
 * Initalise then replaces the defaults with the caller's values. Leaving a port box normalises its
 * text, and OK repeats that for both before copying. Cancel closes without touching the frmComms
 * fields.
 */
#include "mailboxes/frmPorts.h"

#include "mailboxes/PortNumber.h"
#include "mailboxes/frmComms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mailboxes {

namespace {

// Only the exact text "1" ticks a box; "True", " 1" or an empty text leaves it clear.
int tickedFor(const QString& value) {
    return value == u"1" ? CheckBox::Checked : CheckBox::Unchecked;
}

} // namespace

// `comms` is both the parent window and the target of SavePortSettings, so it must outlive this
// dialog.
frmPorts::frmPorts(frmComms& comms) : QDialog(&comms), comms_(comms) {
    setObjectName(QStringLiteral("frmPorts"));
    setWindowTitle(QStringLiteral(" Advanced Server setup"));
    setModal(true);
    Frame1.setCaption(QStringLiteral("Ports"));
    Label1.setCaption(QStringLiteral("POP3 (default is 110):"));
    Label2.setCaption(QStringLiteral("SMTP (default is 25):"));
    Pop.setText(QStringLiteral("110"));
    SMTP.setText(QStringLiteral("25"));
    Frame2.setCaption(QStringLiteral("Security"));
    cRememberPassword.setCaption(QStringLiteral("Remember Passwords (recommended)"));
    cAPOP.setCaption(QStringLiteral("Use APOP Password Authentication "));
    Command3.setCaption(QStringLiteral("OK"));
    Command3.setDefault(true);
    Command4.setCaption(QStringLiteral("Cancel"));
    PlaceControls();

    connect(&Command3, &CommandButton::clicked, this, &frmPorts::Command3_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmPorts::Command4_Click);
    connect(&Pop, &TextBox::lostFocus, this, &frmPorts::Pop_LostFocus);
    connect(&SMTP, &TextBox::lostFocus, this, &frmPorts::SMTP_LostFocus);
}

void frmPorts::PlaceControls() {
    auto* ports = new QGridLayout(Frame1.container());
    ports->addWidget(Label1.widget(), 0, 0);
    ports->addWidget(Pop.widget(), 0, 1);
    ports->addWidget(Label2.widget(), 1, 0);
    ports->addWidget(SMTP.widget(), 1, 1);
    auto* security = new QVBoxLayout(Frame2.container());
    security->addWidget(cRememberPassword.widget());
    security->addWidget(cAPOP.widget());
    // Built without a parent: column->addLayout below takes ownership of it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3.widget());
    buttons->addWidget(Command4.widget());
    auto* column = new QVBoxLayout(this);
    column->addWidget(Frame1.widget());
    column->addWidget(Frame2.widget());
    column->addLayout(buttons);
}

void frmPorts::Initalise(const QString& PopPort, const QString& SMTPPort, const QString& APOP,
                         const QString& RememberPassword) {
    Pop.setText(PopPort);
    SMTP.setText(SMTPPort);
    cAPOP.setValue(tickedFor(APOP));
    cRememberPassword.setValue(tickedFor(RememberPassword));
}

// The 110 also stands in the constructor's text and in Label1's caption; change all three
// together.
void frmPorts::Pop_LostFocus() {
    Pop.setText(NormalisePort(Pop.text(), 110));
}

void frmPorts::SMTP_LostFocus() {
    SMTP.setText(NormalisePort(SMTP.text(), 25));
}

void frmPorts::SavePortSettings() {
    // OK taken by Enter leaves the focus in a port box: it was never normalised.
    Pop_LostFocus();
    SMTP_LostFocus();
    comms_.PopPort = Pop.text();
    comms_.SMTPPort = SMTP.text();
    comms_.cRememberPassword = cRememberPassword.valueText();
    comms_.cAPOP = cAPOP.valueText();
}

void frmPorts::Command3_Click() {
    // Stored before accept(), whose signals may lead listeners to read the frmComms fields.
    SavePortSettings();
    accept();
}

void frmPorts::Command4_Click() {
    reject();
}

} // namespace mailboxes
