#include "platform/mime/HeaderExtent.h"

namespace platform::mime {

namespace {

// An envelope line is a "From " line of a mailbox file, which the parser passes over.
enum class LineKind { Blank, Continuation, Field, Envelope, Other };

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
    if (isField(line)) return LineKind::Field;
    if (line.startsWith("From ")) return LineKind::Envelope;
    return LineKind::Other;
}

// The lines of `raw` one at a time; a last line without a line end counts only in `whole`.
class Lines {
public:
    Lines(QByteArrayView raw, qsizetype from, bool whole) : raw_(raw), pos_(from), whole_(whole) {}
    // False at the end of the bytes, or at a last line cut short.
    bool next() {
        pos_ = next_;
        if (pos_ >= raw_.size()) return false;
        const qsizetype lf = raw_.indexOf('\n', pos_);
        if (lf < 0 && !whole_) return false;
        next_ = lf < 0 ? raw_.size() : lf + 1;
        line_ = raw_.sliced(pos_, (lf < 0 ? raw_.size() : lf) - pos_);
        return true;
    }
    qsizetype pos() const { return pos_; }
    qsizetype nextPos() const { return next_; }
    QByteArrayView line() const { return line_; }
    // Whether the bytes hold the whole message.
    bool whole() const { return whole_; }

private:
    QByteArrayView raw_;
    qsizetype pos_;
    qsizetype next_ = pos_;
    bool whole_;
    QByteArrayView line_;
};

// What follows a line that is no field, at `from`.
struct Ahead {
    bool known = true;         // false: the bytes end before it can be told
    qsizetype fieldsUntil = 0; // where the blank line after the fields starts; 0 when text follows
};

// Whether fields follow the line that is no field at `from` up to a blank line: each run of
// lines that are no field, that one's included, is followed directly by a field (an envelope line
// does not count: a text may start with "From "), and no line of the runs starts with "--", as a
// multipart's boundary does. Text after a header without its blank line reads as fields seldom, and
// never up to a blank line after it.
Ahead fieldsAhead(QByteArrayView raw, qsizetype from, bool whole) {
    Lines lines(raw, from, whole);
    bool inText = false;
    while (lines.next()) {
        switch (kindOf(lines.line())) {
        case LineKind::Blank:
            return {true, inText ? 0 : lines.pos()};
        case LineKind::Field:
            inText = false;
            break;
        case LineKind::Continuation:
            if (inText) return {};
            break;
        case LineKind::Envelope:
        case LineKind::Other:
            if (lines.line().startsWith("--")) return {};
            inText = true;
            break;
        }
    }
    return {lines.whole(), 0};
}

} // namespace

HeaderExtent headerExtent(QByteArrayView raw, bool whole) {
    HeaderExtent extent;
    bool inField = false;
    qsizetype skipUntil = 0; // lines before it that are no field are followed by fields
    Lines lines(raw, 0, whole);
    while (lines.next()) {
        LineKind kind = kindOf(lines.line());
        if (kind == LineKind::Envelope) kind = LineKind::Field;
        if (kind == LineKind::Other && lines.pos() >= skipUntil) {
            const Ahead ahead = fieldsAhead(raw, lines.pos(), whole);
            if (!ahead.known) break;
            skipUntil = ahead.fieldsUntil;
        }
        if (kind == LineKind::Blank || (kind == LineKind::Other && lines.pos() >= skipUntil)) {
            extent.end = lines.pos();
            extent.bodyStart = kind == LineKind::Blank ? lines.nextPos() : lines.pos();
            extent.ended = true;
            extent.endedByText = kind == LineKind::Other;
            return extent;
        }
        if (kind == LineKind::Continuation && !inField) extent.start = lines.nextPos();
        inField = inField || kind == LineKind::Field;
    }
    extent.end = extent.bodyStart = lines.pos();
    extent.ended = whole;
    return extent;
}

} // namespace platform::mime
