#pragma once
// Many short byte strings kept end to end in one buffer, with one offset each: a mailbox of ten
// thousand messages keeps its unique ids and header texts for the whole pickup in a few hundred
// kilobytes, where one string object each would cost several times that.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace platform::pop3 {

class PackedTexts {
public:
    void append(QByteArrayView text) {
        bytes_.append(text.data(), text.size());
        ends_.append(quint32(bytes_.size()));
    }
    // Text i (0-based); empty when i is out of range.
    QByteArrayView at(qsizetype i) const {
        if (i < 0 || i >= ends_.size()) return {};
        const quint32 begin = i == 0 ? 0 : ends_[i - 1];
        return QByteArrayView(bytes_.constData() + begin, qsizetype(ends_[i] - begin));
    }
    qsizetype size() const { return ends_.size(); }
    void clear() {
        bytes_.clear();
        ends_.clear();
    }

private:
    QByteArray bytes_;
    QList<quint32> ends_;
};

} // namespace platform::pop3
