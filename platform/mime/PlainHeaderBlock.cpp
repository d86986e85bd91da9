#include "platform/mime/PlainHeaderBlock.h"

#include <cstring>

namespace platform::mime {

namespace {

bool isNameByte(char c) {
    return c > ' ' && c < 127 && c != ':';
}

// The length of a field name that ends in a colon at the start of `line`; 0 when it has none.
qsizetype nameLength(QByteArrayView line) {
    qsizetype n = 0;
    while (n < line.size() && isNameByte(line[n]))
        ++n;
    return n > 0 && n < line.size() && line[n] == ':' ? n : 0;
}

} // namespace

std::optional<PlainHeaderBlock> PlainHeaderBlock::read(QByteArrayView raw) {
    if (!raw.isEmpty() && std::memchr(raw.data(), 0, size_t(raw.size()))) return std::nullopt;
    PlainHeaderBlock block;
    for (qsizetype start = 0; start < raw.size();) {
        const qsizetype lf = raw.indexOf('\n', start);
        const qsizetype next = lf < 0 ? raw.size() : lf + 1;
        // The line without its end, which is LF or CR LF.
        qsizetype end = lf < 0 ? raw.size() : lf;
        if (lf >= 0 && end > start && raw[end - 1] == '\r') --end;
        const QByteArrayView line = raw.sliced(start, end - start);
        if (line.contains('\r')) return std::nullopt;
        if (line.isEmpty()) { // the blank line after the block
            block.bodyStart_ = next;
            return block;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            if (block.fields_.isEmpty()) return std::nullopt;
            QByteArrayView& value = block.fields_.last().value;
            value = QByteArrayView(value.data(), raw.data() + next - value.data());
        } else {
            const qsizetype name = nameLength(line);
            if (name == 0) return std::nullopt;
            block.fields_.append(
                {line.first(name), raw.sliced(start + name + 1, next - start - name - 1)});
        }
        start = next;
    }
    block.bodyStart_ = raw.size();
    return block;
}

QList<QByteArray> PlainHeaderBlock::values(QByteArrayView name) const {
    QList<QByteArray> found;
    for (const Field& field : fields_)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            found.append(field.value.toByteArray());
    return found;
}

} // namespace platform::mime
