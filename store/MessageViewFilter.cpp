#include "store/MessageViewFilter.h"

namespace store {

bool MessageViewFilter::groupChecked(StatusView group) const {
    return groups_[static_cast<int>(group)];
}

void MessageViewFilter::setGroupChecked(StatusView group, bool checked) {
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
    if (const std::optional<MessageStatusInfo> status = record.statusInfo())
        if (!groupChecked(status->view)) return false;
    for (const AccountItem& item : accounts_)
        if (!item.checked && item.caption == record.Account) return false;
    return true;
}

} // namespace store
