/*
 * Finds the charset label near the start of a page by walking over the raw bytes, without building
 * a document. htmlPageCharset settles a byte-order mark first, then steps from one construct to
 * the next and leaves the attributes of a meta tag to metaCharset. The two share one TagScanner,
 * and its position is their common state: whoever reads a tag leaves the position behind it, and
 * the walk goes on from there.
 */
#include "platform/mime/HtmlCharset.h"

#include <QByteArrayView>

namespace platform::mime {

namespace {

// Browsers look no further for the label, so a page is read alike here and there.
constexpr qsizetype kScanBytes = 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView word) {
    return at + word.size() <= text.size() &&
           text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

struct Attribute {
    QByteArray name; // lower case; empty when the tag has no more attributes
    QByteArray value;
};

// Holds a view and copies nothing, so the page must outlive it. An unclosed quote can leave pos
// beyond the end of the text, so test it with < before reading.
class TagScanner {
public:
    explicit TagScanner(QByteArrayView text) : text_(text) {}

    qsizetype pos = 0;

    // Slashes are skipped just between attributes; after an "=" they belong to the value, as in
    // href=/a.
    void skipBlanks(bool andSlashes = false) {
        while (pos < text_.size() && (isBlank(text_[pos]) || (andSlashes && text_[pos] == '/')))
            ++pos;
    }

    // The next attribute of the tag being read; at its '>' (or the end) an empty name.
    Attribute next() {
        skipBlanks(true);
        Attribute attribute;
        if (pos >= text_.size() || text_[pos] == '>') return attribute;
        // An "=" in first place goes into the name: "=a=b" gives the name "=a" and the value "b".
        // So a name gets at least one character here, and an empty one can mean the end of the
        // tag.
        while (pos < text_.size() && !isBlank(text_[pos]) && text_[pos] != '/' &&
               text_[pos] != '>' && (text_[pos] != '=' || attribute.name.isEmpty()))
            attribute.name += asciiLower(text_[pos++]);
        // With no "=" after the blanks, pos already stands on the next attribute, and this one
        // keeps an empty value.
        skipBlanks();
        if (pos >= text_.size() || text_[pos] != '=') return attribute;
        ++pos;
        skipBlanks();
        if (pos < text_.size() && (text_[pos] == '"' || text_[pos] == '\'')) {
            const char quote = text_[pos++];
            const qsizetype close = text_.indexOf(quote, pos);
            const qsizetype end = close < 0 ? text_.size() : close;
            attribute.value = text_.sliced(pos, end - pos).toByteArray();
            pos = end + 1;
        } else {
            const qsizetype start = pos;
            while (pos < text_.size() && !isBlank(text_[pos]) && text_[pos] != '>')
                ++pos;
            attribute.value = text_.sliced(start, pos - start).toByteArray();
        }
        return attribute;
    }

    // Past the tag's '>', its attributes read so that a '>' in a quoted value does not end it.
    void skipTag() {
        while (!next().name.isEmpty()) {
        }
        ++pos;
    }

private:
    QByteArrayView text_;
};

// The label in a Content-Type value such as "text/html; charset=shift_jis".
QByteArray charsetOfContent(const QByteArray& content) {
    // Lower-casing keeps the length, so offsets found here fit `content`, from which the label is
    // cut in its own case.
    const QByteArray lower = content.toLower();
    for (qsizetype at = lower.indexOf("charset"); at >= 0; at = lower.indexOf("charset", at + 7)) {
        qsizetype pos = at + 7;
        while (pos < content.size() && isBlank(content[pos]))
            ++pos;
        if (pos >= content.size() || content[pos] != '=') continue;
        ++pos;
        while (pos < content.size() && isBlank(content[pos]))
            ++pos;
        if (pos < content.size() && (content[pos] == '"' || content[pos] == '\'')) {
            const qsizetype close = content.indexOf(content[pos], pos + 1);
            return close < 0 ? QByteArray() : content.mid(pos + 1, close - pos - 1);
        }
        qsizetype end = pos;
        while (end < content.size() && !isBlank(content[end]) && content[end] != ';')
            ++end;
        // For "text/html; charset=shift_jis" the word is found at 11, the "=" at 18, and the label
        // runs from 19 up to 28.
        return content.mid(pos, end - pos);
    }
    return {};
}

// The label of the <meta> tag whose attributes follow; empty when it names none.
QByteArray metaCharset(TagScanner& scanner) {
    QByteArray charset;
    QByteArray content;
    bool contentType = false;
    for (Attribute attribute = scanner.next(); !attribute.name.isEmpty();
         attribute = scanner.next()) {
        if (attribute.name == "charset" && charset.isEmpty())
            charset = attribute.value.trimmed();
        else if (attribute.name == "http-equiv")
            contentType = attribute.value.trimmed().toLower() == "content-type";
        else if (attribute.name == "content" && content.isEmpty())
            content = attribute.value;
    }
    ++scanner.pos;
    // Decided after the loop because the attributes may come in any order. A charset attribute
    // wins, and content counts just when http-equiv says content-type.
    if (charset.isEmpty() && contentType) charset = charsetOfContent(content).trimmed();
    const QByteArray lower = charset.toLower();
    if (lower == "utf-16" || lower == "utf-16le" || lower == "utf-16be") return "utf-8";
    return charset;
}

// Both byte orders give the same label, so the order itself has to be taken from the mark, which
// stays in the page.
QByteArray byteOrderMark(const QByteArray& page) {
    if (page.startsWith("\xEF\xBB\xBF")) return "utf-8";
    if (page.startsWith("\xFE\xFF") || page.startsWith("\xFF\xFE")) return "utf-16";
    return {};
}

} // namespace

QByteArray htmlPageCharset(const QByteArray& page) {
    if (QByteArray marked = byteOrderMark(page); !marked.isEmpty()) return marked;
    const QByteArrayView text = QByteArrayView(page).first(qMin(page.size(), kScanBytes));
    TagScanner scanner(text);
    // Each branch moves pos forward, so the loop ends.
    while (scanner.pos < text.size()) {
        const qsizetype at = scanner.pos;
        if (text[at] != '<') {
            ++scanner.pos;
        } else if (startsWithNoCase(text, at, "<!--")) {
            // Searching from at + 2 lets the opening dashes serve as closing ones, so "<!-->" is a
            // whole comment.
            const qsizetype close = text.indexOf("-->", at + 2);
            scanner.pos = close < 0 ? text.size() : close + 3;
        } else if (startsWithNoCase(text, at, "<meta") && at + 5 < text.size() &&
                   (isBlank(text[at + 5]) || text[at + 5] == '/')) {
            // A blank or slash had to follow the name, so "<metadata>" is handled as an ordinary
            // tag below.
            scanner.pos = at + 5;
            if (QByteArray charset = metaCharset(scanner); !charset.isEmpty()) return charset;
        } else if (at + 1 < text.size() &&
                   (isLetter(text[at + 1]) ||
                    (text[at + 1] == '/' && at + 2 < text.size() && isLetter(text[at + 2])))) {
            scanner.pos = at + 1;
            while (scanner.pos < text.size() && !isBlank(text[scanner.pos]) &&
                   text[scanner.pos] != '>')
                ++scanner.pos;
            // Reading the attributes keeps a "<meta" inside a quoted value from being taken for a
            // tag.
            scanner.skipTag();
        } else if (at + 1 < text.size() &&
                   (text[at + 1] == '!' || text[at + 1] == '/' || text[at + 1] == '?')) {
            const qsizetype close = text.indexOf('>', at + 1);
            scanner.pos = close < 0 ? text.size() : close + 1;
        } else {
            ++scanner.pos;
        }
    }
    return {};
}

} // namespace platform::mime
