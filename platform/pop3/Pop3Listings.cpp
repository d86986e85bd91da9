#include "platform/pop3/Pop3Listings.h"

#include <QList>
#include <QSet>
#include <algorithm>

namespace platform::pop3 {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The next blank-separated field of `line` from `at` on; empty at the line's end.
QByteArrayView nextField(QByteArrayView line, qsizetype& at) {
    while (at < line.size() && isBlank(line[at]))
        ++at;
    const qsizetype start = at;
    while (at < line.size() && !isBlank(line[at]))
        ++at;
    return line.sliced(start, at - start);
}

// Calls fn(number, value) for every line of a listing body whose first two fields are a
// positive message number and a value.
template <class Fn>
void forEachListing(const QByteArray& body, Fn fn) {
    const QByteArrayView all(body);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) end = all.size();
        const QByteArrayView line = all.sliced(start, end - start);
        start = end + 1;
        qsizetype at = 0;
        const QByteArrayView first = nextField(line, at);
        const QByteArrayView value = nextField(line, at);
        bool ok = false;
        const int number = first.toInt(&ok);
        if (ok && number > 0 && !value.isEmpty()) fn(number, value);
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

ListedSizes listSizes(const QByteArray& body, int limit) {
    // Room for no more messages than the listing has lines, whatever the limit (a server's
    // STAT) claims.
    limit = int(std::clamp<qsizetype>(limit, 0, body.count('\n') + 1));
    ListedSizes listing;
    listing.sizes.assign(size_t(limit), 0);
    std::vector<bool> named(listing.sizes.size());
    QSet<int> beyond; // numbers past the limit, which a sound server never lists
    forEachListing(body, [&](int number, QByteArrayView value) {
        bool ok = false;
        const qint64 size = value.toLongLong(&ok);
        if (!ok || size < 0) return;
        if (number > limit) {
            beyond.insert(number);
            return;
        }
        if (!named[size_t(number - 1)]) ++listing.listed;
        named[size_t(number - 1)] = true;
        listing.sizes[size_t(number - 1)] = size;
    });
    listing.listed += int(beyond.size());
    return listing;
}

std::vector<QByteArrayView> uidlIds(const QByteArray& body, int count) {
    std::vector<QByteArrayView> ids(size_t(std::max(count, 0)));
    forEachListing(body, [&](int number, QByteArrayView value) {
        if (number > count || value.size() > 70) return;
        for (char c : value)
            if (c < 0x21 || c > 0x7e) return;
        ids[size_t(number - 1)] = value;
    });
    return ids;
}

} // namespace platform::pop3
