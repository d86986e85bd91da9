#pragma once
// The hidden page-to-text converter: the text a browser shows for an HTML page, as plain text
// with CR LF line ends. Paragraphs are separated by an empty line; line breaks, block elements
// and table rows start new lines; list items carry "* " or their number (nested lists are
// indented, up to ten levels); table cells of a row are separated by a tab; entities are
// decoded and no-break spaces become blanks; runs of white space collapse as a browser
// collapses them (kept inside <pre>); an image shows its alt text. No text comes from <head>,
// <script>, <style>, <template>, elements hidden with the hidden attribute or display:none,
// comments, markup declarations ("<![if ...]>") or NUL characters. Broken markup is read as a
// browser reads it; no network access is made.

#include "platform/Service.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct _xmlNode;

namespace platform {

// The visible text of a page given as bytes (UTF-8, with Windows-1252 for invalid sequences;
// charset declarations inside the page are not followed). No leading or trailing line breaks.
QString htmlVisibleText(const QByteArray& html);
// The same for what a parsed element holds, the element's own tag left out.
QString htmlVisibleText(const _xmlNode* element);

class HtmlTextConverter {
public:
    virtual ~HtmlTextConverter() = default;
    // The visible text of the page file at `path`, read through the file-system seam;
    // nullopt when the file cannot be read.
    virtual std::optional<QString> pageText(const QString& path) = 0;
};

// The real converter: htmlVisibleText of the file's bytes.
class LibXmlHtmlTextConverter : public HtmlTextConverter {
public:
    std::optional<QString> pageText(const QString& path) override;
};

inline HtmlTextConverter& htmlTextConverter() {
    return service<HtmlTextConverter>();
}

} // namespace platform
