#pragma once
// Readers of the server's STAT, LIST and UIDL replies. Server data is untrusted: lines that do
// not fit are skipped, numbers out of range are ignored. A listing is read where it lies, line
// by line, without a string for each line: a mailbox of many thousand messages would otherwise
// cost more memory while its listing is read than for all the rest of the pickup.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace platform::pop3 {

// The message count of a STAT status line ("+OK 3 4200"); nullopt when the line does not say.
std::optional<int> statCount(const QByteArray& statusLine);

// The sizes of messages 1..limit from the body of a LIST reply ("1 1200" lines): index
// number - 1, 0 for a message the listing leaves out; no more of them than the body has lines.
struct ListedSizes {
    std::vector<qint64> sizes;
    int listed = 0; // the messages the listing names, out of range or not (each once)
};
ListedSizes listSizes(const QByteArray& body, int limit);

// The unique ids of messages 1..count from the body of a UIDL reply ("1 000000011234abcd"
// lines): index number - 1, empty for a message the listing leaves out; views into `body`.
// Ids are printable ASCII (RFC 1939: 0x21 to 0x7E) of at most 70 characters; others are dropped.
std::vector<QByteArrayView> uidlIds(const QByteArray& body, int count);

} // namespace platform::pop3
