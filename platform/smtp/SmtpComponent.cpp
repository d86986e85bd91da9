/*
 * Holds the message being composed and decides whether it may go to a server. Adding an entry
 * stores it even when unusable and only reports on it; checkBeforeSend() later walks the stored
 * state and returns the code of the first failure. The two free functions supply the character
 * rules it applies to addresses and the server name.
 */
#include "platform/smtp/SmtpComponent.h"

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/mime/MailAddress.h"
#include "platform/smtp/SmtpResultCode.h"

namespace platform {

bool isPlainAddress(const QString& address) {
    if (address.isEmpty()) return false;
    for (QChar c : address) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || c.isSpace() || u == '<' || u == '>') return false;
        // Catches the controls from U+0080 up, such as U+0081, which pass the range test above.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

bool isHostName(const QString& server) {
    QString host = server;
    if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
    if (host.isEmpty()) return false;
    // A colon anywhere selects the IPv6 character set, so "mail:25" is refused at its "m". Only
    // characters are checked, not the address's structure.
    const bool ipv6 = host.contains(':');
    for (QChar c : host) {
        if (ipv6) {
            if (!(c.isDigit() || (c.toLower() >= 'a' && c.toLower() <= 'f') || c == ':' ||
                  c == '.'))
                return false;
        } else if (!(c.isLetterOrNumber() || c == '.' || c == '-' || c == '_')) {
            return false;
        }
    }
    return true;
}

void SmtpComponent::Clear(int what) {
    if (what & ClearRecipients) recipients_.clear();
    if (what & ClearAttachments) attachments_.clear();
}

bool SmtpComponent::AddAttachment(const QString& path, const QString& headerText, int flags,
                                  const QString& name) {
    attachments_.append({path, headerText, flags, name});
    return fileSystem().fileExists(path);
}

bool SmtpComponent::AddRecipient(const QString& name, const QString& address, int type) {
    recipients_.append({name, address, type});
    return isPlainAddress(address) && type >= To && type <= Bcc;
}

void SmtpComponent::setBodyText(const QString& text) {
    bodyText_ = text;
    bodyLoadFailed_ = false;
}

bool SmtpComponent::BodyFromFile(const QString& path) {
    const std::optional<QByteArray> bytes = fileSystem().readFile(path);
    bodyText_ = bytes ? decodeText(*bytes) : QString();
    // The flag tells a failed load from a file that is really empty, as both leave an empty body.
    bodyLoadFailed_ = !bytes;
    return bytes.has_value();
}

QString SmtpComponent::fromAddress() const {
    return mime::parseMailbox(from_).address;
}

int SmtpComponent::checkBeforeSend(QString* fault) const {
    const QString server = mailServer_.trimmed();
    if (server.isEmpty()) return smtp_code::NoServer;
    if (!isHostName(server)) return smtp_code::UnresolvedHost;
    // Only the upper limit needs a test: effectivePort() turns 0 and below into 25.
    if (effectivePort() > 65535) return smtp_code::ConnectError;
    const auto refuse = [fault](int code, const QString& address) {
        if (fault) *fault = address;
        return code;
    };
    // The fault is the sender as written, because the parsed address is empty when From is not one
    // address.
    if (!isPlainAddress(fromAddress())) return refuse(smtp_code::BadSender, from_);
    if (recipients_.isEmpty()) return refuse(smtp_code::BadRecipient, QString());
    for (const SmtpRecipient& r : recipients_) {
        if (!isPlainAddress(r.address) || r.type < To || r.type > Bcc)
            return refuse(smtp_code::BadRecipient, r.address);
    }
    // Comes last, so a bad sender or recipient is reported ahead of an unreadable body.
    if (bodyLoadFailed_) return smtp_code::FileOpenError;
    return smtp_code::Ok;
}

} // namespace platform

#include "moc_SmtpComponent.cpp"
