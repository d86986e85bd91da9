#pragma once
// Readers of the server's STAT, LIST and UIDL replies. Server data is untrusted: lines that do
// not fit are skipped, numbers out of range are ignored.

#include <QByteArray>
#include <QHash>
#include <optional>

namespace platform::pop3 {

// The message count of a STAT status line ("+OK 3 4200"); nullopt when the line does not say.
std::optional<int> statCount(const QByteArray& statusLine);

// Message number -> size from the body of a LIST reply ("1 1200" lines).
QHash<int, qint64> listSizes(const QByteArray& body);

// Message number -> unique id from the body of a UIDL reply ("1 000000011234abcd" lines).
// Ids are printable ASCII (RFC 1939: 0x21 to 0x7E); others are dropped.
QHash<int, QByteArray> uidlIds(const QByteArray& body);

} // namespace platform::pop3
