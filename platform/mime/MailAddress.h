#pragma once
// Addresses as people write them: "Name <addr>", "\"Last, First\" <addr>", "<addr>" or a bare
// address, several of them in a list separated by "," or ";". A separator inside quotes or
// angle brackets does not separate. Groups, comments and route addresses are not understood:
// such a piece is reported as not an address. The bare address is what goes into an SMTP
// command; the name stays for the header.

#include <QList>
#include <QString>

namespace platform::mime {

struct MailAddress {
    QString name;    // the display name, unquoted; "" when none was given
    QString address; // the bare address
    bool operator==(const MailAddress&) const = default;
};

struct AddressList {
    QList<MailAddress> addresses; // the pieces read, in order; empty pieces left out
    QString bad;                  // the first piece that is not an address as written; "" if none
};

// Reads a list. An address counts when it is not empty and holds no blank, control character,
// quote, "<", ">", "," or ";"; whether it is a valid address beyond that is the caller's check.
AddressList parseAddressList(const QString& text);

// One address alone: `ok` (when given) says whether `text` is a list of exactly one address; when
// it is not, the result is empty.
MailAddress parseMailbox(const QString& text, bool* ok = nullptr);

// One address written back so that parseMailbox reads it as it is: the bare address when there
// is no name, else the name in quotes (backslash before a quote or backslash) and "<address>".
QString mailboxText(const MailAddress& address);

} // namespace platform::mime
