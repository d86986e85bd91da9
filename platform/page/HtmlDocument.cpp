#include "platform/page/HtmlDocument.h"
#include "platform/page/HtmlBogusComments.h"

#include <libxml/HTMLparser.h>

#include <climits>

namespace platform {

void HtmlDocumentFree::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

HtmlDocument parseHtmlPage(const QString& html, bool bodyFirst) {
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    // A NUL is no text a browser shows, and the parser gives up on the rest of a tag or a
    // script that holds one: the text after it would vanish.
    QString text = withoutBogusComments(QString(html).remove(QChar(0)));
    if (bodyFirst) text.prepend(QStringLiteral("<body>"));
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() || utf8.size() > INT_MAX) return nullptr;
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT |
                        XML_PARSE_HUGE;
    return HtmlDocument(
        htmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8", options));
}

} // namespace platform
