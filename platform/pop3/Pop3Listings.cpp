#include "platform/pop3/Pop3Listings.h"

#include <QList>

namespace platform::pop3 {

namespace {

// The two blank-separated fields of a listing line, the first a positive message number.
bool splitListing(const QByteArray& line, int& number, QByteArray& value) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2) return false;
    bool ok = false;
    number = fields[0].toInt(&ok);
    value = fields[1];
    return ok && number > 0;
}

template <class Fn>
void forEachLine(const QByteArray& body, Fn fn) {
    for (const QByteArray& raw : body.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (!line.isEmpty()) fn(line);
    }
}

} // namespace

std::optional<int> statCount(const QByteArray& statusLine) {
    const QList<QByteArray> fields = statusLine.simplified().split(' ');
    if (fields.size() < 2 || fields[0] != "+OK") return std::nullopt;
    bool ok = false;
    const int count = fields[1].toInt(&ok);
    if (!ok || count < 0) return std::nullopt;
    return count;
}

QHash<int, qint64> listSizes(const QByteArray& body) {
    QHash<int, qint64> sizes;
    forEachLine(body, [&](const QByteArray& line) {
        int number = 0;
        QByteArray value;
        bool ok = false;
        if (!splitListing(line, number, value)) return;
        const qint64 size = value.toLongLong(&ok);
        if (ok && size >= 0) sizes.insert(number, size);
    });
    return sizes;
}

QHash<int, QByteArray> uidlIds(const QByteArray& body) {
    QHash<int, QByteArray> ids;
    forEachLine(body, [&](const QByteArray& line) {
        int number = 0;
        QByteArray value;
        if (!splitListing(line, number, value) || value.size() > 70) return;
        for (char c : value)
            if (c < 0x21 || c > 0x7e) return;
        ids.insert(number, value);
    });
    return ids;
}

} // namespace platform::pop3
