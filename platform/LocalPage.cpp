#include "platform/LocalPage.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QStringConverter>
#include <QStringDecoder>
#include <QTextDocument>

namespace platform {

QString decodePage(const QByteArray& bytes) {
    const auto marked = QStringConverter::encodingForData(bytes);
    QString text = marked && *marked != QStringConverter::Utf8 ? QStringDecoder(*marked)(bytes)
                                                               : decodeText(bytes);
    if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
    return text;
}

QByteArray localResourceBytes(const QUrl& name, const QString& pageFolder,
                              const std::function<QString(const QString&)>& cidResolver) {
    QString path;
    const QString scheme = name.scheme().toLower();
    if (scheme == u"cid") {
        if (cidResolver) path = cidResolver(name.path(QUrl::FullyDecoded));
    } else if (scheme == u"file") {
        path = name.toLocalFile();
    } else if (scheme.isEmpty() && name.host().isEmpty()) {
        path = name.path(QUrl::FullyDecoded);
        if (!path.isEmpty() && QDir::isRelativePath(path))
            path = pageFolder.isEmpty() ? QString() : QDir(pageFolder).filePath(path);
    }
    if (path.isEmpty()) return {};
    return fileSystem().readFile(path).value_or(QByteArray());
}

QString documentText(const QTextDocument& document) {
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace platform
