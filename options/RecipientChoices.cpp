/*
 * Reduces each mailbox name to its address before comparing, so two rows that share an address
 * yield a single choice.
 */
#include "options/RecipientChoices.h"

namespace options {

QStringList RecipientChoices(const QList<core::MailboxRecord>& rows, const QStringList& listed) {
    QStringList choices;
    for (const core::MailboxRecord& row : rows) {
        const QString address = core::MailboxAddress(row.MailboxName);
        if (!listed.contains(address) && !choices.contains(address)) choices.append(address);
    }
    return choices;
}

} // namespace options
