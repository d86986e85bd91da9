#include "engine/IdTable.h"

#include <QHashFunctions>
#include <QVarLengthArray>
#include <algorithm>

namespace engine {

namespace {

size_t hashOf(QByteArrayView key) {
    return qHash(key, size_t(0));
}

// The bytes a text is kept as: its UTF-8, which tells every valid text from every other. A text
// with a lone surrogate, which UTF-8 cannot hold, is kept as its UTF-16 after a byte that no UTF-8
// has, so that no two texts share a key. They are made in `room`: an id is almost always ASCII,
// and a pickup looks up every id on record, so the usual key costs no allocation.
using KeyRoom = QVarLengthArray<char, 128>;
QByteArrayView keyBytes(QStringView text, KeyRoom& room) {
    room.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            QByteArray bytes;
            if (text.isValidUtf16()) {
                bytes = text.toUtf8();
            } else {
                bytes = QByteArray(1, char(0xff));
                bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            }
            room.resize(bytes.size());
            std::copy(bytes.cbegin(), bytes.cend(), room.begin());
            break;
        }
        room[i] = char(c);
    }
    return QByteArrayView(room.constData(), room.size());
}

} // namespace

size_t IdTable::slotOf(QByteArrayView key, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 taken = slots_[slot];
        if (taken == 0 || keyOf(entries_[taken - 1]) == key) return slot;
    }
}

qsizetype IdTable::indexOf(QStringView key) const {
    if (slots_.empty()) return -1;
    KeyRoom room;
    const QByteArrayView bytes = keyBytes(key, room);
    const quint32 taken = slots_[slotOf(bytes, hashOf(bytes))];
    return qsizetype(taken) - 1;
}

qsizetype IdTable::insert(QStringView key) {
    // Kept at most three quarters full, so a probe soon meets an empty slot.
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) grow();
    KeyRoom room;
    const QByteArrayView bytes = keyBytes(key, room);
    const size_t slot = slotOf(bytes, hashOf(bytes));
    if (slots_[slot] != 0) return slots_[slot] - 1;
    entries_.push_back({quint32(texts_.size()), quint32(bytes.size()), 0});
    texts_.append(bytes);
    slots_[slot] = quint32(entries_.size());
    return qsizetype(entries_.size()) - 1;
}

void IdTable::grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
    const size_t mask = slots_.size() - 1;
    for (size_t k = 0; k < entries_.size(); ++k) {
        size_t slot = hashOf(keyOf(entries_[k])) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = quint32(k + 1);
    }
}

void IdTable::reserve(qsizetype entries, qsizetype textBytes) {
    entries_.reserve(size_t(std::max<qsizetype>(entries, 0)));
    texts_.reserve(std::max<qsizetype>(textBytes, 0));
}

void IdTable::clear() {
    texts_.clear();
    entries_.clear();
    slots_.clear();
}

} // namespace engine
