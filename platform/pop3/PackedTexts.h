#pragma once
// Many short byte strings kept end to end in one buffer: a mailbox of ten thousand messages
// keeps its unique ids and header texts for the whole pickup in a few hundred kilobytes, where
// one string object each would cost several times that. Each text is stored after its length (7
// bits a byte, the last byte's top bit clear), and the start of every eighth text is kept, so a
// text is found by skipping at most seven lengths.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace platform::pop3 {

class PackedTexts {
public:
    void append(QByteArrayView text) {
        if (count_ % kStep == 0) starts_.append(quint32(bytes_.size()));
        for (quint64 length = quint64(text.size());; length >>= 7) {
            const char low = char(length & 0x7f);
            if (length < 0x80) {
                bytes_.append(low);
                break;
            }
            bytes_.append(char(low | 0x80));
        }
        bytes_.append(text.data(), text.size());
        ++count_;
    }
    // Text i (0-based); empty when i is out of range.
    QByteArrayView at(qsizetype i) const {
        if (i < 0 || i >= count_) return {};
        const char* p = bytes_.constData() + starts_[i / kStep];
        for (qsizetype skip = i % kStep;; --skip) {
            quint64 length = 0;
            for (int shift = 0;; shift += 7) {
                const auto byte = quint8(*p++);
                length |= quint64(byte & 0x7f) << shift;
                if (byte < 0x80) break;
            }
            if (skip == 0) return QByteArrayView(p, qsizetype(length));
            p += length;
        }
    }
    qsizetype size() const { return count_; }
    // Room for `texts` more texts of `bytes` bytes in all, made at once: grown a text at a time,
    // the buffer would leave a trail of freed copies as large as itself.
    void reserve(qsizetype texts, qsizetype bytes) {
        bytes_.reserve(bytes_.size() + bytes + texts * 2);
        starts_.reserve(starts_.size() + texts / kStep + 1);
    }
    void clear() {
        bytes_.clear();
        starts_.clear();
        count_ = 0;
    }

private:
    static constexpr qsizetype kStep = 8;
    QByteArray bytes_;
    QList<quint32> starts_; // where texts 0, 8, 16, ... begin
    qsizetype count_ = 0;
};

} // namespace platform::pop3
