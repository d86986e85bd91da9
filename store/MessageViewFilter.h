#pragma once
// Which records get a row in the message lists: the View menu's five status groups and its
// per-mailbox items, as a state both lists read. A record whose status belongs to no group is
// always shown; a record whose Account matches no mailbox item (a deleted mailbox) is shown.

#include "store/MessageRecord.h"

#include <QList>
#include <QString>

namespace store {

class MessageViewFilter {
public:
    struct AccountItem {
        QString caption; // a MailboxName
        bool checked = true;
        bool operator==(const AccountItem&) const = default;
    };

    // Every group and every account item checked: everything shown.
    MessageViewFilter() = default;

    bool groupChecked(StatusView group) const;
    // Checking StatusView::Always changes nothing: those records have no item.
    void setGroupChecked(StatusView group, bool checked);

    // The per-mailbox items, first to last.
    const QList<AccountItem>& accounts() const { return accounts_; }
    // Replaces the items with one checked item per mailbox, in list order.
    void setAccounts(const QStringList& mailboxNames);
    // Checks or unchecks item `index` (from 0); an index out of range changes nothing.
    void setAccountChecked(int index, bool checked);

    // True when the record gets a row.
    bool shows(const MessageRecord& record) const;
    // The same from a record's status number and Account.
    bool shows(int statusNumber, QStringView account) const;

    bool operator==(const MessageViewFilter&) const = default;

private:
    // Indexed by StatusView; Always stays true.
    bool groups_[6] = {true, true, true, true, true, true};
    QList<AccountItem> accounts_;
};

} // namespace store
