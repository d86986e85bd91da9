#include "platform/controls/RowTexts.h"

#include "platform/controls/RowMemory.h"

#include <QStringView>
#include <algorithm>
#include <cstring>
#include <type_traits>

namespace platform::controls {

// The block: a header (count of texts, flags), then per text its key and length, then the
// characters of the texts one after the other. Keys and lengths take a byte each while every
// one of the block fits in a byte, as in most rows: a message row's dozen texts then save 24 of
// its 300-odd bytes, and 10,000 rows fit the list's first memory. A length of 65536 characters
// or more makes every length of the block four bytes wide.
namespace {

constexpr quint8 kWide = 1;   // characters are UTF-16, not Latin-1
constexpr quint8 kLong = 2;   // lengths are 32 bits
constexpr quint8 kHeap = 4;   // the block is the heap's, not the list's RowMemory's
constexpr quint8 kNarrow = 8; // keys and lengths are 8 bits

struct Header {
    quint16 count;
    quint8 flags;
    quint8 unused;
};

qsizetype entrySize(quint8 flags) {
    return flags & kLong ? 8 : flags & kNarrow ? 2 : 4;
}

// The block's characters start on an even offset, so UTF-16 data is aligned.
qsizetype dataOffset(const Header& header) {
    const qsizetype end = qsizetype(sizeof(Header)) + header.count * entrySize(header.flags);
    return (end + 1) & ~qsizetype(1);
}

void readEntry(const quint8* block, quint8 flags, int i, RowTexts::Key& key, qsizetype& length) {
    const quint8* at = block + sizeof(Header) + i * entrySize(flags);
    if (flags & kNarrow) {
        key = at[0];
        length = at[1];
        return;
    }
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
    if (flags & kNarrow) {
        at[0] = quint8(key);
        at[1] = quint8(length);
        return;
    }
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
        if constexpr (std::is_same_v<decltype(view), QStringView>) return QtPrivate::isLatin1(view);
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

// Hands each text of a block to `take` in turn, until it returns false.
template <typename Take>
void forEachView(const quint8* block, Take take) {
    if (!block) return;
    Header header;
    std::memcpy(&header, block, sizeof header);
    const quint8* data = block + dataOffset(header);
    const bool wide = header.flags & kWide;
    for (int i = 0; i < header.count; ++i) {
        RowTexts::Key key;
        qsizetype length;
        readEntry(block, header.flags, i, key, length);
        const QAnyStringView text =
            wide ? QAnyStringView(QStringView(reinterpret_cast<const char16_t*>(data), length))
                 : QAnyStringView(QLatin1StringView(reinterpret_cast<const char*>(data), length));
        if (!take(RowTexts::View{key, text})) return;
        data += wide ? length * 2 : length;
    }
}

} // namespace

QAnyStringView RowTexts::find(Key key) const {
    QAnyStringView found;
    forEachView(block_, [&](const View& view) {
        if (view.key != key) return true;
        found = view.value;
        return false;
    });
    return found;
}

bool RowTexts::holds(const Views& views) const {
    qsizetype given = 0;
    for (const View& view : views)
        given += view.value.isEmpty() ? 0 : 1;
    qsizetype kept = 0;
    bool same = true;
    forEachView(block_, [&](const View& mine) {
        ++kept;
        const auto match = std::find_if(views.cbegin(), views.cend(),
                                        [&](const View& view) { return view.key == mine.key; });
        same = match != views.cend() && QAnyStringView::equal(match->value, mine.value);
        return same;
    });
    return same && kept == given;
}

RowTexts::Views RowTexts::views() const {
    Views all;
    forEachView(block_, [&](const View& view) {
        all.append(view);
        return true;
    });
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
    Header header{0, kNarrow, 0};
    qsizetype characters = 0;
    for (const View& view : views) {
        if (view.value.isEmpty()) continue;
        ++header.count;
        characters += view.value.size();
        if (view.key > 0xFF || view.value.size() > 0xFF) header.flags &= ~kNarrow;
        if (view.value.size() > 0xFFFF) header.flags |= kLong;
        if (!(header.flags & kWide) && !isLatin1(view.value)) header.flags |= kWide;
    }
    if (header.count == 0) {
        replaceBlock(nullptr);
        return;
    }
    const qsizetype unit = header.flags & kWide ? 2 : 1;
    const qsizetype start = dataOffset(header);
    const size_t size = size_t(start + characters * unit);
    auto* block = memory_ ? static_cast<quint8*>(memory_->allocate(size)) : nullptr;
    if (!block) {
        block = new quint8[size];
        header.flags |= kHeap;
    }
    std::memcpy(block, &header, sizeof header);
    quint8* data = block + start;
    int i = 0;
    for (const View& view : views) {
        const qsizetype length = view.value.size();
        if (length == 0) continue;
        writeEntry(block, header.flags, i++, view.key, length);
        copyText(view.value, data, unit == 2);
        data += length * unit;
    }
    replaceBlock(block);
}

RowTexts::~RowTexts() {
    replaceBlock(nullptr);
}

void RowTexts::replaceBlock(quint8* block) {
    if (block_) {
        Header header;
        std::memcpy(&header, block_, sizeof header);
        if (header.flags & kHeap)
            delete[] block_;
        else
            memory_->free(block_);
    }
    block_ = block;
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
