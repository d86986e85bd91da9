/*
 * Builds a plain-text header summary of a parsed message in one pass over its recipients, sorting
 * them into two lists and then appending line by line.
 */
#include "engine/MessageDetailsText.h"

#include <QStringList>

namespace engine {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString recipientText(const platform::mime::MailRecipient& recipient) {
    if (recipient.Name.isEmpty()) return recipient.Address;
    return recipient.Name + QStringLiteral(" < ") + recipient.Address + QStringLiteral(" >");
}

} // namespace

QString MessageDetailsText(const platform::mime::MailMessage& message) {
    QStringList to;
    QStringList cc;
    for (const platform::mime::MailRecipient& recipient : message.Recipients) {
        // Recipients keep the message's order within each list; a Type other than 1 or 2 lands in
        // neither.
        if (recipient.Type == 1) to.append(recipientText(recipient));
        if (recipient.Type == 2) cc.append(recipientText(recipient));
    }
    // The joined text decides whether the Cc line appears: one Cc recipient with neither name nor
    // address joins to nothing and gives no line.
    const QString ccList = cc.join(QStringLiteral(", "));
    QString text = QStringLiteral("Date: ") + message.Date + kCrLf;
    text += QStringLiteral("To: ") + to.join(QStringLiteral(", ")) + kCrLf;
    if (!ccList.isEmpty()) text += QStringLiteral("Cc: ") + ccList + kCrLf;
    text += QStringLiteral("Subject: ") + message.Subject + kCrLf;
    // Only the nameless branch ends in a blank line; after a named sender, appended text starts
    // directly below "From: ".
    if (message.From.isEmpty())
        text += QStringLiteral("From: ") + message.FromAddr + kCrLf + kCrLf;
    else
        text += QStringLiteral("From: ") + message.From + QStringLiteral(" < ") + message.FromAddr +
                QStringLiteral(" >") + kCrLf;
    return text;
}

} // namespace engine
