/*
 * Gives each status code its caption, icon and View-menu group from one constant table. Lookups by
 * enum index the table directly, while lookups by number check the range first, since the number
 * may come from the text of an index. The pending and unsent tests compare the stored text and do
 * not use the table.
 */
#include "store/MessageStatus.h"

#include <array>

namespace store {

namespace {

using S = MessageStatus;
using V = StatusView;

// Row n must describe code n: the lookups go by position and do not compare the row's status
// member. The rows are static, so the references and pointers handed out stay valid after the
// call.
const std::array<MessageStatusInfo, 13>& table() {
    static const std::array<MessageStatusInfo, 13> rows{{
        {S::StatusSent, " (sent)", "sent", V::Sent},
        {S::StatusOutboxForwarded, " (outbox: forwarded)", "forwarded", V::Outbox},
        {S::StatusForwarded, " (forwarded)", "forwarded", V::Forwarded},
        {S::StatusDeleted, " (deleted)", "deleted", V::Always},
        {S::StatusUnmatched, " (unmatched)", "alert", V::Unmatched},
        {S::StatusDrafts, " (drafts)", "drafts", V::Drafts},
        {S::StatusOutboxAutoresponder, " (outbox: autoresponder)", "autoresponder", V::Outbox},
        {S::StatusForwardedAutoResponseSent, " (forwarded + auto response sent)", "forwardauto",
         V::Always},
        {S::StatusAutoResponseSent, " (auto response sent)", "autoresponder", V::Always},
        {S::StatusOutbox, " (outbox)", "outbox", V::Outbox},
        {S::StatusSentForwarded, " (sent: forwarded)", "forwarded_sent", V::Sent},
        {S::StatusSentAutoresponder, " (sent: autoresponder)", "autoresponder_sent", V::Sent},
        {S::StatusDeliveryFailed, " (delivery failed)", "undelivered", V::Always},
    }};
    return rows;
}

struct ViewMenuEntry {
    const char* item;
    const char* caption;
};

// In the order of StatusView.
const ViewMenuEntry& viewMenu(StatusView view) {
    // Indexed by the value of the enum: StatusView::Unmatched is 4 and selects "mnuViewHeld".
    static const ViewMenuEntry entries[] = {
        {"", ""},
        {"mnuViewSent", "Sent"},
        {"mnuViewOutbox", "Outbox"},
        {"mnuViewForwarded", "Forwarded / Responded"},
        {"mnuViewHeld", "Unmatched"},
        {"mnuViewDrafts", "Drafts"},
    };
    return entries[static_cast<int>(view)];
}

} // namespace

// There is no range check here, so a number read from a record belongs in the int overload or
// findStatusInfo.
const MessageStatusInfo& statusInfo(MessageStatus status) {
    return table()[static_cast<size_t>(status)];
}

std::optional<MessageStatusInfo> statusInfo(int code) {
    if (const MessageStatusInfo* info = findStatusInfo(code)) return *info;
    return std::nullopt;
}

const MessageStatusInfo* findStatusInfo(int code) {
    // With 13 rows, code 12 is the last one accepted; 13 gives nullptr, and so does the -1 that
    // stands for an unreadable status.
    if (code < 0 || code >= static_cast<int>(table().size())) return nullptr;
    return &table()[static_cast<size_t>(code)];
}

QString viewMenuItem(StatusView view) {
    return QString::fromLatin1(viewMenu(view).item);
}

QString viewMenuCaption(StatusView view) {
    return QString::fromLatin1(viewMenu(view).caption);
}

QString statusCode(MessageStatus status) {
    return QString::number(static_cast<int>(status));
}

// These are the codes whose rows have StatusView::Outbox; another outbox status would have to be
// added here too.
bool isPendingCode(const QString& code) {
    return code == u"1" || code == u"6" || code == u"9";
}

bool isUnsentCode(const QString& code) {
    return code == u"5" || isPendingCode(code);
}

} // namespace store
