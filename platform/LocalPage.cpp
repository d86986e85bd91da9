/*
 * Turns a page's bytes into text, and a document into plain text with uniform line ends.
 */
#include "platform/LocalPage.h"
#include "platform/TextCodec.h"

#include <QStringConverter>
#include <QStringDecoder>
#include <QTextDocument>

namespace platform {

QString decodePage(const QByteArray& bytes) {
    const auto marked = QStringConverter::encodingForData(bytes);
    // A UTF-8 mark leaves the decoding to decodeText, just as no mark does.
    QString text = marked && *marked != QStringConverter::Utf8 ? QStringDecoder(*marked)(bytes)
                                                               : decodeText(bytes);
    if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
    return text;
}

QString documentText(const QTextDocument& document) {
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    // All line ends become a lone LF first; otherwise the last step would turn CR LF into CR CR
    // LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace platform
