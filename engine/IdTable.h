#pragma once
// Short texts (message ids, file names), each with a 64-bit value, kept packed: a pickup of ten
// thousand messages keeps every id it met or found on record, and a hash of string objects
// costs over a hundred bytes an id where this costs about forty. The texts lie end to end in one
// buffer, as UTF-8 where they are valid UTF-16; an open-addressed index of 32-bit entry numbers
// finds them. Entries are never
// removed: a caller that forgets a text clears its value.

#include <QByteArray>
#include <QStringView>
#include <vector>

namespace engine {

class IdTable {
public:
    // The entry of `key`, added with the value 0 when the table does not hold it.
    qsizetype insert(QStringView key);
    // The entry of `key`, or -1.
    qsizetype indexOf(QStringView key) const;

    quint64& value(qsizetype entry) { return entries_[size_t(entry)].value; }
    quint64 value(qsizetype entry) const { return entries_[size_t(entry)].value; }
    qsizetype size() const { return qsizetype(entries_.size()); }
    void clear();
    // Room for about `entries` texts of `textBytes` in all, taken at once: a table filled from a
    // long index does not copy itself again and again as it grows, each copy being memory the
    // system hands over anew. Only what is filled is touched; more entries still fit.
    void reserve(qsizetype entries, qsizetype textBytes);

private:
    struct Entry {
        quint32 at;
        quint32 length;
        quint64 value;
    };
    // The index slot holding `key`'s entry, or the empty slot where it would go.
    size_t slotOf(QByteArrayView key, size_t hash) const;
    QByteArrayView keyOf(const Entry& entry) const {
        return QByteArrayView(texts_.constData() + entry.at, entry.length);
    }
    void grow();

    QByteArray texts_;
    std::vector<Entry> entries_;
    std::vector<quint32> slots_; // entry + 1; 0 = empty
};

} // namespace engine
