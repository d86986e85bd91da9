/*
 * Finds the file behind a view's address, decodes page bytes and flattens a document to plain
 * text, with no state kept between calls.
 */
#include "platform/page/LocalPage.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

#include <QStringConverter>
#include <QStringDecoder>
#include <QTextDocument>

namespace platform {

QString decodePage(const QByteArray& bytes) {
    // A UTF-8 mark goes to decodeText() just as unmarked bytes do; only another mark, such as
    // UTF-16's, picks a decoder here.
    const auto marked = QStringConverter::encodingForData(bytes);
    QString text = marked && *marked != QStringConverter::Utf8 ? QStringDecoder(*marked)(bytes)
                                                               : decodeText(bytes);
    if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
    return text;
}

QString pageFileOf(const QString& address) {
    FileSystem& fs = fileSystem();
    if (fs.fileExists(address)) return address;
    // The shortest prefix is tried first: "a?b.htm?x" tests "a", then "a?b.htm".
    for (qsizetype q = address.indexOf(u'?'); q > 0; q = address.indexOf(u'?', q + 1)) {
        if (fs.fileExists(address.left(q))) return address.left(q);
    }
    return {};
}

QString documentText(const QTextDocument& document) {
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    // All line ends become LF first, or CR LF would turn into CR CR LF below.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace platform
