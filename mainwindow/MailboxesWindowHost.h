#pragma once
// The main window as the mailbox dialogs see it (mailboxes/MailboxesHost.h), and the openers'
// way to it.

#include "mailboxes/MailboxesHost.h"

#include <QObject>

namespace mainwindow {

class frmPrefsForwards;

class MailboxesWindowHost : public QObject, public mailboxes::MailboxesHost {
    Q_OBJECT
public:
    // Lives as long as `form`, as its child.
    explicit MailboxesWindowHost(frmPrefsForwards& form);

    QString profileName() override;
    QStringList mailboxNames() override;
    QString selectedMailbox() override;
    bool bWelcome() override;
    void startWelcomeTimer() override;
    void showServerSettings(const QString& mailbox) override;
    void addMailboxRow(const QString& mailbox) override;
    void Apply() override;
    void Initalise2() override;
    void showMailboxesTab() override;
    void Command15_Click() override;

    frmPrefsForwards& form() const { return form_; }

private:
    frmPrefsForwards& form_;
};

// The host of the program's main window, made at the first call; nullptr while there is no
// main window.
MailboxesWindowHost* MainWindowMailboxesHost();

} // namespace mainwindow
