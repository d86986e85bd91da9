#include "store/HtmlToText.h"

#include "core/Module1.h"
#include "platform/AtomicFile.h"
#include "platform/Service.h"
#include "platform/TextFile.h"
#include "platform/page/HtmlText.h"
#include "store/MessagePaths.h"

#include <QtEndian>
#include <array>

template <>
store::PageToText& platform::defaultService<store::PageToText>() {
    static store::PageToText queue;
    return queue;
}

namespace store {

namespace {

// A text file is written whole and only when missing: once there it is never replaced, so a
// partly written one would be sent as it is.
void writeTextFileOnce(const QString& page, const QString& text) {
    const QString textFile = TextFileOfPage(page);
    if (!core::FileExists(textFile))
        platform::writeFileAtomic(textFile, platform::encodeLine(text));
}

constexpr char kCourierHead[] = "<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=white>"
                                "<FONT FACE=Courier size=2>\r\n";

// The bytes that change on the page: 1 always, 2 (a blank) when another blank follows.
constexpr std::array<quint8, 256> kChanges = [] {
    std::array<quint8, 256> table{};
    for (const char c : {'&', '<', '>', '"', '\r', '\n'})
        table[quint8(c)] = 1;
    table[quint8(' ')] = 2;
    return table;
}();

bool changes(const char* p, const char* end) {
    const quint8 kind = kChanges[quint8(*p)];
    return kind == 1 || (kind == 2 && p + 1 < end && p[1] == ' ');
}

constexpr quint64 kOnes = 0x0101010101010101ull;

// The top bit of each byte of `w` that equals `c`, and perhaps of a few more (never fewer).
quint64 bytesOf(quint64 w, char c) {
    const quint64 x = w ^ (kOnes * quint8(c));
    return (x - kOnes) & ~x & (kOnes << 7);
}

// Where the run of bytes from `p` that stay as they are ends: eight at a time while none of them
// may change, then one by one.
const char* plainRunEnd(const char* p, const char* end) {
    while (end - p > 8) {
        const quint64 w = qFromLittleEndian<quint64>(p);
        const quint64 blanks = bytesOf(w, ' ');
        const quint64 marks = bytesOf(w, '&') | bytesOf(w, '<') | bytesOf(w, '>') |
                              bytesOf(w, '"') | bytesOf(w, '\r') | bytesOf(w, '\n');
        if (marks | (blanks & (blanks >> 8)) | ((blanks >> 63) & quint64(p[8] == ' '))) break;
        p += 8;
    }
    while (p < end && !changes(p, end))
        ++p;
    return p;
}

// The page's text lines: escaped for HTML, each pair of blanks kept as two hard blanks, a lone
// LF dropped and each CR a break. Done on the UTF-8 bytes in one pass, as every character that
// changes is one byte that no other character's bytes contain; a received text page is most of
// what a pickup writes.
QByteArray courierPage(const QString& text, const char* tail) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray page;
    page.reserve(qsizetype(sizeof kCourierHead) + utf8.size() + utf8.size() / 8 + 64);
    page += kCourierHead;
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    while (p < end) {
        const char* const run = p;
        p = plainRunEnd(p, end);
        page.append(run, p - run);
        if (p == end) break;
        switch (*p) {
        case '&':
            page += "&amp;";
            break;
        case '<':
            page += "&lt;";
            break;
        case '>':
            page += "&gt;";
            break;
        case '"':
            page += "&quot;";
            break;
        case '\r':
            page += "<BR>\r\n";
            break;
        case ' ':
            page += "&nbsp;&nbsp;";
            ++p;
            break;
        default:
            break; // a lone LF
        }
        ++p;
    }
    page += tail;
    return page;
}

} // namespace

QByteArray CourierPage(const QString& text) {
    return courierPage(text, "</FONT></BODY></HTML>\r\n");
}

QByteArray ReceivedTextPage(const QString& text) {
    return courierPage(text, "\r\n</PRE></BODY></HTML>\r\n");
}

void PageToText::convertPage(const QString& page, const QString& text) {
    if (page.size() <= 3 || text.isEmpty() || page == lastConverted_) return;
    writeTextFileOnce(page, text);
    platform::writeFileAtomic(page, CourierPage(text));
    lastConverted_ = page;
}

void PageToText::HTMLtoText(const QString& strHTMLFile, const QString& strHTMLBody) {
    if (strHTMLFile.size() <= 3 || strHTMLBody.isEmpty()) return;
    convertPage(strHTMLFile, strHTMLBody);
    ConvertNextQueuedHtml();
}

void PageToText::QueueHtmlToText(const QString& path) {
    queue_.append(path);
    ConvertNextQueuedHtml();
}

void PageToText::ConvertNextQueuedHtml() {
    if (converting_) return;
    while (!queue_.isEmpty()) {
        const QString page = queue_.first();
        if (!core::FileExists(page)) {
            queue_.removeFirst();
            continue;
        }
        converting_ = true;
        const std::optional<QString> text = platform::htmlTextConverter().pageText(page);
        if (text && !text->isEmpty())
            convertPage(page, *text);
        else if (text && page.size() > 3)
            writeTextFileOnce(page, QString()); // a page without text sends an empty text
        queue_.removeFirst();
        converting_ = false;
    }
}

PageToText& pageToText() {
    return platform::service<PageToText>();
}

} // namespace store
