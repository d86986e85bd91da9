/*
 * Asks for one member's password and reports the answer as a button and a text. The constructor
 * builds the widgets and connects each button to a handler that records it in button_ and closes
 * the dialog; ask runs the dialog and reads button_ afterwards.
 */
#include "installer/PasswordDialog.h"

#include "installer/InstallerRun.h"
#include "installer/PrintableName.h"
#include "installer/WindowUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace installer {

PasswordDialog::PasswordDialog(InstallerRun& run, QWidget* owner)
    : QDialog(owner), password(new QLineEdit(this)), OK(new QPushButton(run.texts[9], this)),
      Cancel(new QPushButton(run.texts[6], this)), Skip(new QPushButton(run.texts[10], this)) {
    setObjectName(QStringLiteral("PASSWD"));
    QString caption = run.texts[50];
    caption.replace(QStringLiteral("%s"), PrintableName(run.extraction.currentName));
    // Only the title is cut; the prompt below shows the whole caption.
    setWindowTitle(caption.left(255));
    // Title bars are often cut or hidden: the prompt stands in the dialog too.
    auto* prompt = new QLabel(caption, this);
    prompt->setWordWrap(true);
    // The caption holds a member's name, which the label could otherwise take for rich text and
    // render as markup.
    prompt->setTextFormat(Qt::PlainText);
    password->setEchoMode(QLineEdit::Password);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1);
    layout->addWidget(prompt, 0, 1, 1, 3);
    layout->addWidget(password, 1, 1, 1, 3);
    layout->addWidget(OK, 2, 1);
    layout->addWidget(Cancel, 2, 2);
    layout->addWidget(Skip, 2, 3);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, [this] {
        // Set before accept, which ends the exec that ask is waiting in.
        button_ = PasswordAnswer::Ok;
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        button_ = PasswordAnswer::CancelAll;
        reject();
    });
    connect(Skip, &QPushButton::clicked, this, [this] {
        button_ = PasswordAnswer::Skip;
        reject();
    });
    resize(470, 110);
    CenterOnDesktop(this);
    password->setFocus();
}

PasswordAnswer PasswordDialog::ask() {
    // Esc and the title bar close the dialog without a button's handler, so this value is what
    // they leave; it also clears the answer of an earlier call.
    button_ = PasswordAnswer::CancelAll;
    exec();
    PasswordAnswer reply;
    reply.button = button_;
    if (button_ == PasswordAnswer::Ok) reply.text = password->text();
    return reply;
}

} // namespace installer
