#pragma once
// A received page as the preview's engine is given it. The engine lays pages out in a process of
// its own and answers only later, so what the program reads and changes in a page (its visible
// text, its pictures' sources, the block put at the start of its body) is read and changed here,
// on the page parsed with libxml2, and the engine is handed the result.
//
// What the engine is given never reaches out, whatever the page says: a content security policy
// allows pictures, style sheets and fonts only from the program's own scheme (and data: inside
// the page); no script, frame, plug-in or form runs; hints that would open connections before any
// request (prefetch, preconnect, dns-prefetch, preload, also beside "stylesheet" in one rel), a
// <base> that would send relative names elsewhere and a refresh that would load another address
// are left out. What is written out is read by the engine as libxml2 read it, so nothing left out
// comes back where the two parsers differ: comments go, and text-only elements keep only text.
// Long lines without a break point wrap at the edge of the pane: a plain-text mail keeps its
// blanks as no-break spaces.

#include "platform/page/HtmlDocument.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <unordered_set>
#include <vector>

struct _xmlNode;

namespace platform {

class PreparedPage {
public:
    // An empty page.
    PreparedPage();
    explicit PreparedPage(const QString& html);
    PreparedPage(PreparedPage&&) noexcept;
    PreparedPage& operator=(PreparedPage&&) noexcept;
    ~PreparedPage();

    // The visible text of the body (HtmlText.h), lines ended by CR LF.
    QString bodyText() const;
    // Puts an HTML fragment at the very start of the body.
    void insertAtBodyStart(const QString& html);

    // The <img> elements in document order; a source as written in the page or as last set.
    int imageCount() const;
    QString imageSource(int index) const;
    void setImageSource(int index, const QString& source);

    // The page as UTF-8 bytes for the engine, each picture's source replaced by what `served`
    // makes of it (the address the engine fetches it from; empty: the picture goes without a
    // source). `setAsPath`: the source is a local path given to setImageSource(), not an address
    // written in the page.
    using Served = std::function<QString(const QString& source, bool setAsPath)>;
    QByteArray forEngine(const Served& served) const;

private:
    _xmlNode* body() const;
    const std::vector<_xmlNode*>& images() const;

    HtmlDocument doc_;
    mutable std::vector<_xmlNode*> images_;
    mutable bool imagesKnown_ = false;
    std::unordered_set<const _xmlNode*> setAsPath_;
};

} // namespace platform
