#pragma once
// What the mailbox dialogs need of the main window: its profile, the rows of its mailbox list,
// the first-run guide's state, and the steps that bring the window in line with a mailbox made
// or changed here. The main window implements it; tests put a double in its place.
//
// Every method is called on the user-interface thread and none fails: what the window cannot do
// it leaves undone.

#include <QString>
#include <QStringList>

namespace mailboxes {

class MailboxesHost {
public:
    virtual ~MailboxesHost() = default;

    // The caption of `lProfile`: the current profile's name.
    virtual QString profileName() = 0;
    // The MailboxName of every row of `Mailboxes`, in list order.
    virtual QStringList mailboxNames() = 0;
    // The MailboxName of the row selected in `Mailboxes`; empty when none is.
    virtual QString selectedMailbox() = 0;

    // `bWelcome`: the first-run guide is running.
    virtual bool bWelcome() = 0;
    // Enables `Timer4`: the guide shows its next stage two seconds later.
    virtual void startWelcomeTimer() = 0;

    // Opens the server settings of `mailbox` (what the "Server" button does for its row).
    virtual void showServerSettings(const QString& mailbox) = 0;

    // Appends a ticked (active) row for `mailbox` to `Mailboxes`.
    virtual void addMailboxRow(const QString& mailbox) = 0;
    // `Apply`: the profile's lists and options are written to its files.
    virtual void Apply() = 0;
    // `Initalise2`: the mailbox and filter lists are reloaded from the files.
    virtual void Initalise2() = 0;
    // The mailbox buttons "Delete", "Server" and "Advanced" (`Command6`, `Command7`,
    // `Advanced`) enabled, and the first tab ("Mailboxes") selected.
    virtual void showMailboxesTab() = 0;
    // `Command15_Click`: the filter wizard opens.
    virtual void Command15_Click() = 0;
};

} // namespace mailboxes
