#include "platform/mime/HeaderExtent.h"

namespace platform::mime {

namespace {

enum class LineKind { Blank, Continuation, Field, Other };

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Whether `line` starts with a field name and its colon.
bool isField(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] != ':' &&
           (static_cast<unsigned char>(line[i]) > ' ' && line[i] != 127))
        ++i;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i < line.size() && line[i] == ':';
}

// `line` is without its LF.
LineKind kindOf(QByteArrayView line) {
    qsizetype crs = 0;
    while (crs < line.size() && line[line.size() - 1 - crs] == '\r')
        ++crs;
    if (crs == line.size()) return LineKind::Blank;
    if (isBlank(line[0])) return LineKind::Continuation;
    if (isField(line) || line.startsWith("From ")) return LineKind::Field;
    return LineKind::Other;
}

} // namespace

HeaderExtent headerExtent(QByteArrayView raw, bool whole) {
    HeaderExtent extent;
    bool inField = false;
    qsizetype pos = 0;
    while (pos < raw.size()) {
        const qsizetype lf = raw.indexOf('\n', pos);
        if (lf < 0 && !whole) break;
        const qsizetype next = lf < 0 ? raw.size() : lf + 1;
        const LineKind kind = kindOf(raw.sliced(pos, (lf < 0 ? raw.size() : lf) - pos));
        if (kind == LineKind::Blank || kind == LineKind::Other) {
            extent.end = pos;
            extent.bodyStart = kind == LineKind::Blank ? next : pos;
            extent.ended = true;
            extent.endedByText = kind == LineKind::Other;
            return extent;
        }
        if (kind == LineKind::Continuation && !inField) extent.start = next;
        inField = inField || kind == LineKind::Field;
        pos = next;
    }
    extent.end = extent.bodyStart = pos;
    extent.ended = whole;
    return extent;
}

} // namespace platform::mime
