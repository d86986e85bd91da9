#pragma once
// A page read with libxml2's HTML parser as a browser reads broken markup: no network, no depth
// limit (a page that never closes its tags nests deep and keeps its text), "<![if ...]>"
// declarations and NUL characters left out. The page-to-text converter and the page the preview's
// engine is given both read pages this way.

#include <QString>
#include <memory>

struct _xmlDoc;

namespace platform {

struct HtmlDocumentFree {
    void operator()(_xmlDoc* doc) const;
};
using HtmlDocument = std::unique_ptr<_xmlDoc, HtmlDocumentFree>;

// `html` parsed; null when the parser gave nothing. With `bodyFirst`, text before any element
// stays in the body as a browser keeps it (the parser would wrap it in a paragraph), and the
// page's own <html>, <head> and <body> merge into that body.
HtmlDocument parseHtmlPage(const QString& html, bool bodyFirst);

} // namespace platform
