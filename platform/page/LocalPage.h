#pragma once
// What the page view and the HTML editor share: reading a local page and its visible text
// (the resources a page may load are PageResources.h's).

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform {

// A page's bytes as text: a byte-order mark decides the encoding; otherwise the program's own
// text rule applies (TextCodec.h). The mark itself is not part of the text.
QString decodePage(const QByteArray& bytes);

// The file an address of a page view shows: the whole address when it names a file, else the
// part before the first "?" that does ("deleted.htm?<query>"); empty when none does.
QString pageFileOf(const QString& address);

// The visible text of a document: paragraphs and line breaks end with CR LF, images leave no
// mark.
QString documentText(const QTextDocument& document);

} // namespace platform
