/*
 * Decides whether a record gets a row: its status group and its mailbox item must both let it
 * through. The setters change only this state, which shows reads.
 */
#include "store/MessageViewFilter.h"

namespace store {

bool MessageViewFilter::groupChecked(StatusView group) const {
    return groups_[static_cast<int>(group)];
}

void MessageViewFilter::setGroupChecked(StatusView group, bool checked) {
    // Always keeps its true entry, so shows needs no special case for statuses without a menu
    // item.
    if (group != StatusView::Always) groups_[static_cast<int>(group)] = checked;
}

void MessageViewFilter::setAccounts(const QStringList& mailboxNames) {
    accounts_.clear();
    for (const QString& name : mailboxNames)
        accounts_.append({name, true});
}

void MessageViewFilter::setAccountChecked(int index, bool checked) {
    if (index >= 0 && index < accounts_.size()) accounts_[index].checked = checked;
}

bool MessageViewFilter::shows(const MessageRecord& record) const {
    return shows(record.statusNumber(), record.Account);
}

bool MessageViewFilter::shows(int statusNumber, QStringView account) const {
    // A code outside the table, such as 13, skips the group test but can still be hidden by its
    // account.
    if (const MessageStatusInfo* status = findStatusInfo(statusNumber))
        if (!groupChecked(status->view)) return false;
    for (const AccountItem& item : accounts_)
        if (!item.checked && item.caption == account) return false;
    return true;
}

} // namespace store
