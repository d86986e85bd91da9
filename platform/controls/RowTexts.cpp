#include "platform/controls/RowTexts.h"

#include <QStringView>
#include <cstring>
#include <type_traits>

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

// The texts of a row are views of Latin-1 or UTF-16 characters, never UTF-8.
bool isLatin1(QAnyStringView text) {
    return text.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            for (const QChar c : view)
                if (c.unicode() > 0xFF) return false;
        }
        return true;
    });
}

// Copies a text into a block's characters, one or two bytes each.
void copyText(QAnyStringView text, quint8* to, bool wide) {
    text.visit([&](auto view) {
        const qsizetype length = view.size();
        if constexpr (std::is_same_v<decltype(view), QStringView>) {
            if (wide) {
                std::memcpy(to, view.utf16(), size_t(length) * 2);
                return;
            }
            for (qsizetype c = 0; c < length; ++c)
                to[c] = quint8(view[c].unicode());
        } else {
            const auto* from = reinterpret_cast<const quint8*>(view.data());
            if (!wide) {
                std::memcpy(to, from, size_t(length));
                return;
            }
            for (qsizetype c = 0; c < length; ++c) {
                const char16_t ch = from[c];
                std::memcpy(to + 2 * c, &ch, 2);
            }
        }
    });
}

} // namespace

QAnyStringView RowTexts::find(Key key) const {
    for (const View& view : views())
        if (view.key == key) return view.value;
    return {};
}

RowTexts::Views RowTexts::views() const {
    Views all;
    if (!block_) return all;
    Header header;
    std::memcpy(&header, block_.get(), sizeof header);
    const quint8* data = block_.get() + dataOffset(header);
    const bool wide = header.flags & kWide;
    for (int i = 0; i < header.count; ++i) {
        Key key;
        qsizetype length;
        readEntry(block_.get(), header.flags, i, key, length);
        if (wide)
            all.append({key, QStringView(reinterpret_cast<const char16_t*>(data), length)});
        else
            all.append({key, QLatin1StringView(reinterpret_cast<const char*>(data), length)});
        data += wide ? length * 2 : length;
    }
    return all;
}

RowTexts::Entries RowTexts::entries() const {
    Entries all;
    for (const View& view : views())
        all.append({view.key, view.value.toString()});
    return all;
}

void RowTexts::assign(const Entries& entries) {
    Views all;
    for (const Entry& entry : entries)
        all.append({entry.key, QAnyStringView(entry.value)});
    assign(all);
}

// The views may point into the block being replaced: it goes only once the new one is full.
void RowTexts::assign(const Views& views) {
    Header header{0, 0, 0};
    qsizetype characters = 0;
    for (const View& view : views) {
        if (view.value.isEmpty()) continue;
        ++header.count;
        characters += view.value.size();
        if (view.value.size() > 0xFFFF) header.flags |= kLong;
        if (!(header.flags & kWide) && !isLatin1(view.value)) header.flags |= kWide;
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
    for (const View& view : views) {
        const qsizetype length = view.value.size();
        if (length == 0) continue;
        writeEntry(block.get(), header.flags, i++, view.key, length);
        copyText(view.value, data, unit == 2);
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
    Views all = views();
    qsizetype at = 0;
    while (at < all.size() && all[at].key != key)
        ++at;
    if (at == all.size()) all.append({key, {}});
    all[at].value = QAnyStringView(value);
    assign(all);
    return true;
}

} // namespace platform::controls
