#include "platform/BoundedPage.h"
#include "platform/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <climits>
#include <cstring>

namespace platform {

namespace {

bool isNamed(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Frees a node with everything it holds.
void drop(xmlNode* node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// The text of a run-broken copy of `text`, or empty when it has no run longer than kMaxRun.
QString withBreakPoints(const QString& text) {
    QString out;
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        run = c.isSpace() ? 0 : run + 1;
        if (run > PageBounds::kMaxRun) {
            if (out.isEmpty()) out = text.left(i);
            out += QChar(0x200B); // zero-width space: a place to break, nothing to see
            run = 1;
        }
        if (!out.isEmpty()) out += c;
    }
    return out;
}

class Bounder {
public:
    explicit Bounder(xmlDoc* doc) : doc_(doc) {}

    // Walks the document once, without recursion (a page can nest thousands deep).
    void walk() {
        xmlNode* node = xmlDocGetRootElement(doc_);
        while (node) {
            if (!visit(node)) return;
            if (node->type == XML_ELEMENT_NODE && node->children) {
                node = node->children;
                continue;
            }
            leave(node);
            while (node && !node->next) {
                node = node->parent;
                if (!node || node->type != XML_ELEMENT_NODE) return;
                leave(node);
            }
            if (node) node = node->next;
        }
    }

    bool changed() const { return changed_; }
    bool shortened() const { return shortened_; }

private:
    // Takes a node on the way down, which may put another in its place; false when the page
    // was cut at it.
    bool visit(xmlNode*& node) {
        if (node->type == XML_ELEMENT_NODE && tooDeep(node)) node = flatten(node);
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            const bool whole = spendOnText(node);
            breakRuns(node);
            return whole;
        }
        if (node->type != XML_ELEMENT_NODE) return true;
        ++depth_;
        if (isNamed(node, "table")) ++tables_;
        qint64 work = 25;
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            if (attribute->children) work += charsOf(attribute->children->content);
        }
        return spend(node, work);
    }

    void leave(xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        --depth_;
        if (isNamed(node, "table")) --tables_;
    }

    static qint64 charsOf(const xmlChar* text) {
        return text ? qint64(std::strlen(reinterpret_cast<const char*>(text))) : 0;
    }

    bool tooDeep(const xmlNode* element) const {
        return depth_ >= PageBounds::kMaxDepth ||
               (tables_ >= PageBounds::kMaxTableDepth && isNamed(element, "table"));
    }

    // Puts the element's plain text in its place, as one text node, which it returns.
    xmlNode* flatten(xmlNode* element) {
        const QByteArray text = htmlVisibleText(element).toUtf8();
        xmlNode* plain = xmlNewDocText(doc_, reinterpret_cast<const xmlChar*>(text.constData()));
        xmlReplaceNode(element, plain);
        xmlFreeNode(element);
        changed_ = shortened_ = true;
        return plain;
    }

    void breakRuns(xmlNode* text) {
        if (text->parent && (isNamed(text->parent, "style") || isNamed(text->parent, "script")))
            return;
        if (charsOf(text->content) <= PageBounds::kMaxRun) return;
        const QString broken =
            withBreakPoints(QString::fromUtf8(reinterpret_cast<const char*>(text->content)));
        if (broken.isEmpty()) return;
        xmlNodeSetContent(text, reinterpret_cast<const xmlChar*>(broken.toUtf8().constData()));
        changed_ = true;
    }

    int weight() const { return 1 << std::min(tables_, PageBounds::kMaxTableDepth); }

    // Counts the layout work of an element, weighted by the tables around it; past the page's
    // allowance the page is cut before it.
    bool spend(xmlNode* node, qint64 work) {
        work_ += work * weight();
        if (work_ <= PageBounds::kMaxLayoutWork) return true;
        cutAfter(node);
        drop(node);
        return false;
    }

    // The same for a text, which keeps what fits in the allowance.
    bool spendOnText(xmlNode* text) {
        const qint64 work = charsOf(text->content) * weight();
        if (work_ + work <= PageBounds::kMaxLayoutWork) {
            work_ += work;
            return true;
        }
        const qint64 fits = (PageBounds::kMaxLayoutWork - work_) / weight();
        const QString kept =
            QString::fromUtf8(reinterpret_cast<const char*>(text->content)).left(fits);
        xmlNodeSetContent(text, reinterpret_cast<const xmlChar*>(kept.toUtf8().constData()));
        cutAfter(text);
        return false;
    }

    // Removes everything after `node` in the document.
    void cutAfter(xmlNode* node) {
        for (xmlNode* level = node; level && (level == node || level->type == XML_ELEMENT_NODE);
             level = level->parent) {
            while (level->next)
                drop(level->next);
        }
        changed_ = shortened_ = true;
    }

    xmlDoc* doc_;
    int depth_ = 0;
    int tables_ = 0;
    qint64 work_ = 0;
    bool changed_ = false;
    bool shortened_ = false;
};

// The element the note goes at the end of: the body, else the root element.
xmlNode* noteParent(xmlDoc* doc) {
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) return nullptr;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (isNamed(child, "body")) return child;
    }
    return root;
}

void addNote(xmlDoc* doc) {
    xmlNode* parent = noteParent(doc);
    if (!parent) return;
    xmlNode* paragraph =
        xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>("p"), nullptr);
    xmlNode* emphasis =
        xmlNewChild(paragraph, nullptr, reinterpret_cast<const xmlChar*>("i"), nullptr);
    const QByteArray note = shortenedNote().toUtf8();
    xmlAddChild(emphasis, xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(note.constData())));
}

// The document as markup in UTF-8, the parser's own encoding, so no conversion is asked for
// (the writer would otherwise spell out every character beyond ASCII as a reference).
QString written(xmlDoc* doc) {
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (!out) return {};
    htmlDocContentDumpFormatOutput(out, doc, "UTF-8", 0);
    xmlOutputBufferFlush(out);
    const QString html = QString::fromUtf8(
        reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)), xmlOutputBufferGetSize(out));
    xmlOutputBufferClose(out);
    return html;
}

} // namespace

QString shortenedNote() {
    return QStringLiteral("[This message was shortened to be shown here: it is too large or "
                          "nested too deeply to be shown in full.]");
}

namespace {

EditablePage bounded(const QString& html, bool withNote) {
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
    const bool cut = html.size() > PageBounds::kMaxChars;
    const QByteArray utf8 = (cut ? html.left(PageBounds::kMaxChars) : html).toUtf8();
    if (utf8.isEmpty() || utf8.size() > INT_MAX) return {html, false};
    // No depth limit of the parser's own: content below it would be lost without a note.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                        HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT |
                        XML_PARSE_HUGE;
    htmlDocPtr doc =
        htmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8", options);
    if (!doc)
        return cut ? EditablePage{withNote ? shortenedNote() : QString(), true}
                   : EditablePage{html, false};
    Bounder bounder(doc);
    bounder.walk();
    EditablePage result{html, cut || bounder.shortened()};
    if (cut || bounder.changed()) {
        if (result.shortened && withNote) addNote(doc);
        result.html = written(doc);
    }
    xmlFreeDoc(doc);
    return result;
}

} // namespace

QString boundedPage(const QString& html) {
    return bounded(html, true).html;
}

EditablePage boundedPageToEdit(const QString& html) {
    return bounded(html, false);
}

} // namespace platform
