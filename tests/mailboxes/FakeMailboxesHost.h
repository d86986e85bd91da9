/*
 * Stands in for the main window behind the MailboxesHost interface: queries answer from public
 * fields that a test can set beforehand, and requests are noted in a counter and lists that the
 * test reads afterwards.
 */
#pragma once
// The main window as the mailbox dialogs see it, recording what they ask of it.

#include "mailboxes/MailboxesHost.h"

namespace testing_support {

class FakeMailboxesHost : public mailboxes::MailboxesHost {
public:
    QString profile = "Default";
    QStringList mailboxes;
    QString selected;
    bool welcome = false;
    int welcomeTimerStarts = 0;
    QStringList serverSettingsOpened;
    QStringList calls; // "Apply", "Initalise2", "showMailboxesTab", "Command15_Click"

    QString profileName() override { return profile; }
    QStringList mailboxNames() override { return mailboxes; }
    QString selectedMailbox() override { return selected; }
    bool bWelcome() override { return welcome; }
    void startWelcomeTimer() override { ++welcomeTimerStarts; }
    void showServerSettings(const QString& mailbox) override {
        serverSettingsOpened.append(mailbox);
    }
    void addMailboxRow(const QString& mailbox) override {
        mailboxes.append(mailbox);
        calls.append("addMailboxRow " + mailbox);
    }
    void Apply() override { calls.append("Apply"); }
    void Initalise2() override { calls.append("Initalise2"); }
    void showMailboxesTab() override { calls.append("showMailboxesTab"); }
    void Command15_Click() override { calls.append("Command15_Click"); }
};

} // namespace testing_support
