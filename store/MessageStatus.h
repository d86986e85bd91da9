#pragma once
// The states a message record can be in: its code in the index, the caption and icon of its
// list row and the View-menu group that shows or hides it. The one table of them all.

#include <QString>
#include <optional>

namespace store {

enum class MessageStatus {
    StatusSent = 0,
    StatusOutboxForwarded = 1,
    StatusForwarded = 2,
    StatusDeleted = 3,
    StatusUnmatched = 4,
    StatusDrafts = 5,
    StatusOutboxAutoresponder = 6,
    StatusForwardedAutoResponseSent = 7,
    StatusAutoResponseSent = 8,
    StatusOutbox = 9,
    StatusSentForwarded = 10,
    StatusSentAutoresponder = 11,
    StatusDeliveryFailed = 12,
};

// The View-menu item that shows or hides rows of a status; Always: no item, always shown.
enum class StatusView { Always, Sent, Outbox, Forwarded, Unmatched, Drafts };

struct MessageStatusInfo {
    MessageStatus status;
    QString caption; // list row caption, leading blank included
    QString icon;    // key of the row's small icon
    StatusView view;
};

// The row of a status.
const MessageStatusInfo& statusInfo(MessageStatus status);
// The row of a numeric code; nullopt for a code outside the table (no caption, no icon, shown).
std::optional<MessageStatusInfo> statusInfo(int code);
// The same without a copy: the table's row, or nullptr for a code outside the table.
const MessageStatusInfo* findStatusInfo(int code);

// The View-menu item of a group: its control name and caption ("mnuViewSent", "Sent").
// Both empty for StatusView::Always.
QString viewMenuItem(StatusView view);
QString viewMenuCaption(StatusView view);

// The code as stored in an index record ("0" .. "12").
QString statusCode(MessageStatus status);

// True for the codes the outbox sender picks up: "1", "6" and "9", compared as exact text.
bool isPendingCode(const QString& code);
// True for mail not sent yet: drafts ("5") and the pending codes. No age limit of "Mail Out"
// removes it; only its sending or the user does.
bool isUnsentCode(const QString& code);

// The caption that marks a list row for deletion (not a stored status).
inline const QString kDeletedRowCaption = QStringLiteral(" Deleted");
// The small icon of a row marked for deletion.
inline const QString kDeletedRowIcon = QStringLiteral("deleted");

} // namespace store
