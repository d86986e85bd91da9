#include "engine/IdTable.h"

#include <QHashFunctions>

namespace engine {

namespace {

size_t hashOf(QByteArrayView key) {
    return qHash(key, size_t(0));
}

// The bytes a text is kept as: its UTF-8, which tells every valid text from every other. A text
// with a lone surrogate, which UTF-8 cannot hold, is kept as its UTF-16 after a byte that no UTF-8
// has, so that no two texts share a key.
QByteArray keyBytes(QStringView text) {
    if (text.isValidUtf16()) return text.toUtf8();
    QByteArray bytes(1, char(0xff));
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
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
    const QByteArray bytes = keyBytes(key);
    const quint32 taken = slots_[slotOf(bytes, hashOf(bytes))];
    return qsizetype(taken) - 1;
}

qsizetype IdTable::insert(QStringView key) {
    // Kept at most three quarters full, so a probe soon meets an empty slot.
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) grow();
    const QByteArray bytes = keyBytes(key);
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

void IdTable::clear() {
    texts_.clear();
    entries_.clear();
    slots_.clear();
}

} // namespace engine
