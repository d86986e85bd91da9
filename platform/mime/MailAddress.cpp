/*
 * Turns address lists into name and address pairs, and one pair back into text. parseAddressList
 * cuts the text at separators, then readPiece takes each piece apart and checks it; parseMailbox
 * goes the same way and accepts exactly one result. The splitter and readName have to agree on
 * quotes and backslashes, since pieces are passed on with both still in them.
 */
#include "platform/mime/MailAddress.h"

#include <QStringList>

namespace platform::mime {

namespace {

// The pieces between separators that stand outside quotes and angle brackets.
QStringList splitOutsideQuotes(const QString& text) {
    QStringList pieces;
    QString piece;
    bool quoted = false, angled = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both characters are copied together so that an escaped quote does not close the quoted
        // part; readName takes the backslash off later.
        if (quoted && c == u'\\' && i + 1 < text.size()) {
            piece += c;
            piece += text[++i];
            continue;
        }
        if (c == u'"' && !angled) quoted = !quoted;
        if (!quoted && c == u'<') angled = true;
        if (!quoted && c == u'>') angled = false;
        if (!quoted && !angled && (c == u',' || c == u';')) {
            pieces.append(piece);
            piece.clear();
            continue;
        }
        piece += c;
    }
    pieces.append(piece);
    return pieces;
}

// The line and paragraph separators U+2028 and U+2029 have categories of their own, so testing for
// controls alone would let them through.
bool hasControl(const QString& text) {
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return true;
    return false;
}

bool isAddressText(const QString& address) {
    if (address.isEmpty() || hasControl(address)) return false;
    for (QChar c : address)
        if (c.isSpace() || c == u'"' || c == u'<' || c == u'>' || c == u',' || c == u';')
            return false;
    return true;
}

// The name before "<": quotes taken off (with their backslash escapes); false when a quote is
// left open, stray text stands beside a quoted part, or a line break or other control
// character stands in it.
bool readName(const QString& raw, QString& name) {
    const QString text = raw.trimmed();
    if (hasControl(text)) return false;
    if (!text.contains(u'"')) {
        name = text;
        return true;
    }
    // The size test refuses a lone quote, which would both start and end the text.
    if (text.size() < 2 || !text.startsWith(u'"') || !text.endsWith(u'"')) return false;
    name.clear();
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        // A backslash may not escape the closing quote, hence the bound of i + 2 below; "a\"b"
        // gives the name a"b.
        QChar c = text[i];
        if (c == u'\\' && i + 2 < text.size())
            c = text[++i];
        else if (c == u'"')
            return false;
        name += c;
    }
    return true;
}

bool readPiece(const QString& piece, MailAddress& out) {
    // A line break or other control character is refused wherever it stands, even at an end.
    if (hasControl(piece)) return false;
    const QString text = piece.trimmed();
    // The last "<" opens the address, so one inside a quoted name, as in "a<b" <x>, stays with the
    // name.
    const qsizetype open = text.lastIndexOf(u'<');
    if (open < 0) {
        out = {QString(), text};
        return isAddressText(text);
    }
    if (!text.endsWith(u'>')) return false;
    out.address = text.mid(open + 1, text.size() - open - 2).trimmed();
    return readName(text.left(open), out.name) && isAddressText(out.address);
}

} // namespace

// Empty text leaves both fields of the result empty, so an empty `bad` alone does not mean an
// address was found.
AddressList parseAddressList(const QString& text) {
    AddressList list;
    for (const QString& piece : splitOutsideQuotes(text)) {
        if (piece.trimmed().isEmpty()) continue;
        MailAddress address;
        if (readPiece(piece, address))
            list.addresses.append(address);
        else if (list.bad.isEmpty())
            list.bad = piece.trimmed();
    }
    return list;
}

MailAddress parseMailbox(const QString& text, bool* ok) {
    const AddressList list = parseAddressList(text);
    const bool one = list.bad.isEmpty() && list.addresses.size() == 1;
    if (ok) *ok = one;
    return one ? list.addresses.first() : MailAddress{};
}

QString mailboxText(const MailAddress& address) {
    if (address.name.isEmpty()) return address.address;
    QString name = address.name;
    // Backslashes go first; the other way round, the ones put before quotes would be doubled too.
    name.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + name + QStringLiteral("\" <") + address.address + u'>';
}

} // namespace platform::mime
