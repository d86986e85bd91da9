#include "platform/controls/RowTexts.h"

#include <QStringView>
#include <cstring>

namespace platform::controls {

// The block: a header (count of texts, flags), then per text its key and length, then the
// characters of the texts one after the other. A length of 65536 characters or more makes
// every length of the block four bytes wide.
namespace {

constexpr quint8 kWide = 1; // characters are UTF-16, not Latin-1
constexpr quint8 kLong = 2; // lengths are 32 bits

struct Header {
    quint16 count;
    quint8 flags;
    quint8 unused;
};

qsizetype entrySize(quint8 flags) {
    return flags & kLong ? 8 : 4;
}

// The block's characters start on an even offset, so UTF-16 data is aligned.
qsizetype dataOffset(const Header& header) {
    const qsizetype end = qsizetype(sizeof(Header)) + header.count * entrySize(header.flags);
    return (end + 1) & ~qsizetype(1);
}

void readEntry(const quint8* block, quint8 flags, int i, RowTexts::Key& key, qsizetype& length) {
    const quint8* at = block + sizeof(Header) + i * entrySize(flags);
    std::memcpy(&key, at, sizeof key);
    if (flags & kLong) {
        quint32 n;
        std::memcpy(&n, at + 4, sizeof n);
        length = n;
    } else {
        quint16 n;
        std::memcpy(&n, at + 2, sizeof n);
        length = n;
    }
}

void writeEntry(quint8* block, quint8 flags, int i, RowTexts::Key key, qsizetype length) {
    quint8* at = block + sizeof(Header) + i * entrySize(flags);
    std::memcpy(at, &key, sizeof key);
    if (flags & kLong) {
        const quint32 n = quint32(length);
        std::memcpy(at + 4, &n, sizeof n);
    } else {
        const quint16 n = quint16(length);
        std::memcpy(at + 2, &n, sizeof n);
    }
}

bool isLatin1(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

} // namespace

QAnyStringView RowTexts::find(Key key) const {
    if (!block_) return {};
    Header header;
    std::memcpy(&header, block_.get(), sizeof header);
    const quint8* data = block_.get() + dataOffset(header);
    const qsizetype unit = header.flags & kWide ? 2 : 1;
    qsizetype offset = 0;
    for (int i = 0; i < header.count; ++i) {
        Key k;
        qsizetype length;
        readEntry(block_.get(), header.flags, i, k, length);
        if (k == key) {
            if (unit == 1)
                return QLatin1StringView(reinterpret_cast<const char*>(data + offset), length);
            return QStringView(reinterpret_cast<const char16_t*>(data + offset * 2), length);
        }
        offset += length;
    }
    return {};
}

RowTexts::Entries RowTexts::entries() const {
    Entries all;
    if (!block_) return all;
    Header header;
    std::memcpy(&header, block_.get(), sizeof header);
    for (int i = 0; i < header.count; ++i) {
        Key key;
        qsizetype length;
        readEntry(block_.get(), header.flags, i, key, length);
        all.append({key, find(key).toString()});
    }
    return all;
}

void RowTexts::assign(const Entries& entries) {
    Header header{0, 0, 0};
    qsizetype characters = 0;
    for (const Entry& entry : entries) {
        if (entry.value.isEmpty()) continue;
        ++header.count;
        characters += entry.value.size();
        if (entry.value.size() > 0xFFFF) header.flags |= kLong;
        if (!(header.flags & kWide) && !isLatin1(entry.value)) header.flags |= kWide;
    }
    if (header.count == 0) {
        block_.reset();
        return;
    }
    const qsizetype unit = header.flags & kWide ? 2 : 1;
    const qsizetype start = dataOffset(header);
    auto block = std::make_unique_for_overwrite<quint8[]>(size_t(start + characters * unit));
    std::memcpy(block.get(), &header, sizeof header);
    quint8* data = block.get() + start;
    int i = 0;
    for (const Entry& entry : entries) {
        const qsizetype length = entry.value.size();
        if (length == 0) continue;
        writeEntry(block.get(), header.flags, i++, entry.key, length);
        const auto* from = reinterpret_cast<const char16_t*>(entry.value.constData());
        if (unit == 2) {
            std::memcpy(data, from, size_t(length) * 2);
        } else {
            for (qsizetype c = 0; c < length; ++c)
                data[c] = quint8(from[c]);
        }
        data += length * unit;
    }
    block_ = std::move(block);
}

void RowTexts::set(Entries& entries, Key key, const QString& value) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].key != key) continue;
        if (value.isEmpty())
            entries.remove(i);
        else
            entries[i].value = value;
        return;
    }
    if (!value.isEmpty()) entries.append({key, value});
}

QString RowTexts::value(const Entries& entries, Key key) {
    for (const Entry& entry : entries)
        if (entry.key == key) return entry.value;
    return {};
}

bool RowTexts::set(Key key, const QString& value) {
    if (find(key) == QAnyStringView(value)) return false;
    Entries all = entries();
    set(all, key, value);
    assign(all);
    return true;
}

} // namespace platform::controls
