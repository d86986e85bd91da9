#pragma once
// The mailbox addresses the recipient picker offers for a recipient list.

#include "core/ProfileLists.h"

#include <QList>
#include <QStringList>

namespace options {

// The address of each mailbox row (its name without a " (n)", which no recipient line could
// match), in row order, once, and only when `listed` does not hold it already (case counts).
QStringList RecipientChoices(const QList<core::MailboxRecord>& rows, const QStringList& listed);

} // namespace options
