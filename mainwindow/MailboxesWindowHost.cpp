/*
 * Passes the mailbox dialogs' questions and commands on to the main window, mostly by a direct
 * call or a read of one control. It keeps no copy of the window's state, so each answer is
 * current. The host is a child of the form, which is how MainWindowMailboxesHost finds it again
 * and how it gets deleted.
 */
#include "mainwindow/MailboxesWindowHost.h"

#include "mainwindow/OtherWindows.h"
#include "mainwindow/frmPrefsForwards.h"

#include <QApplication>

namespace mainwindow {

MailboxesWindowHost::MailboxesWindowHost(frmPrefsForwards& form) : QObject(&form), form_(form) {}

QString MailboxesWindowHost::profileName() {
    return form_.lProfile.caption();
}

QStringList MailboxesWindowHost::mailboxNames() {
    return form_.MailboxNames();
}

QString MailboxesWindowHost::selectedMailbox() {
    return form_.SelectedMailboxName();
}

bool MailboxesWindowHost::bWelcome() {
    return form_.engineState.bWelcome;
}

void MailboxesWindowHost::startWelcomeTimer() {
    form_.Timer4.setEnabled(true);
}

void MailboxesWindowHost::showServerSettings(const QString& mailbox) {
    ShowCommsWindow(form_.lProfile.caption(), mailbox);
}

// The new row starts ticked, with its name in sub-item 1; nothing here checks for a duplicate
// name.
void MailboxesWindowHost::addMailboxRow(const QString& mailbox) {
    ListItem* row = form_.Mailboxes.add();
    row->setChecked(true);
    row->setSubItem(1, mailbox);
}

void MailboxesWindowHost::Apply() {
    form_.Apply();
}

void MailboxesWindowHost::Initalise2() {
    form_.Initalise2();
}

void MailboxesWindowHost::showMailboxesTab() {
    for (CommandButton* button : {&form_.Command6, &form_.Command7, &form_.Advanced})
        button->setEnabled(true);
    form_.TabStrip1.select(1);
}

void MailboxesWindowHost::Command15_Click() {
    form_.Command15_Click();
}

MailboxesWindowHost* MainWindowMailboxesHost() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<frmPrefsForwards*>(window);
        if (!form) continue;
        auto* host = form->findChild<MailboxesWindowHost*>(QString(), Qt::FindDirectChildrenOnly);
        // Not a leak: the constructor makes the form its parent, and the next call finds it there.
        return host ? host : new MailboxesWindowHost(*form);
    }
    return nullptr;
}

} // namespace mainwindow
