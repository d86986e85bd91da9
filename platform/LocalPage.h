#pragma once
// What the page view and the HTML editor share: reading a local page, serving a page's
// resources from local files only (so a page never reaches the network), and its visible text.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QTextDocument;

namespace platform {

// A page's bytes as text: a byte-order mark decides the encoding; otherwise the program's own
// text rule applies (TextCodec.h). The mark itself is not part of the text.
QString decodePage(const QByteArray& bytes);

// The bytes for a resource a page asks for: a local path (full, or relative to `pageFolder`), a
// "file:" address, or "cid:" with a content id that `cidResolver` (when set) turns into a local
// path. Empty for anything else, a remote address above all, and for a file that cannot be read.
QByteArray localResourceBytes(const QUrl& name, const QString& pageFolder,
                              const std::function<QString(const QString&)>& cidResolver = {});

// The visible text of a document: paragraphs and line breaks end with CR LF, images leave no
// mark.
QString documentText(const QTextDocument& document);

} // namespace platform
