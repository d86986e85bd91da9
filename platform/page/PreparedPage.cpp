#include "platform/page/PreparedPage.h"
#include "platform/page/HtmlText.h"
#include "platform/page/XmlElements.h"

#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <QRegularExpression>
#include <QStringList>

namespace platform {

namespace {

const xmlChar* x(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// The next node after `node` in document order inside `root`; `skipChildren` passes over what
// `node` holds. Iterative, for a page may nest its elements hundreds of thousands deep.
xmlNode* nextNode(xmlNode* node, const xmlNode* root, bool skipChildren = false) {
    if (!skipChildren && node->children && node->type == XML_ELEMENT_NODE) return node->children;
    for (; node && node != root; node = node->parent) {
        if (node->next) return node->next;
    }
    return nullptr;
}

xmlNode* childNamed(xmlNode* parent, const char* name) {
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (isElementNamed(child, name)) return child;
    }
    return nullptr;
}

// The kinds of a <link> that load something the page shows: a style sheet, perhaps an alternate
// one. Every other kind only tells the engine what to fetch or connect to ahead of time, also
// beside "stylesheet" in one rel ("stylesheet preconnect").
QStringList sheetKinds(const xmlNode* link) {
    static const QRegularExpression blanks(QStringLiteral("[ \t\n\f\r]+"));
    QStringList kinds = attributeOf(link, "rel").toLower().split(blanks, Qt::SkipEmptyParts);
    kinds.removeIf(
        [](const QString& kind) { return kind != u"stylesheet" && kind != u"alternate"; });
    return kinds.contains(QStringLiteral("stylesheet")) ? kinds : QStringList();
}

// A refresh loads another address; the page's own encoding or policy declarations would stand
// beside ours. A script never runs, and its text is read as markup inside <svg> or <math>.
bool reachesOut(const xmlNode* element) {
    if (isElementNamed(element, "base") || isElementNamed(element, "script")) return true;
    if (isElementNamed(element, "link")) return sheetKinds(element).isEmpty();
    if (isElementNamed(element, "meta"))
        return !attributeOf(element, "http-equiv").isEmpty() ||
               !attributeOf(element, "charset").isEmpty();
    return false;
}

// The elements whose content the engine reads as text up to their end tag, where libxml2 reads
// markup: an element or attribute value inside holding that end tag would let what follows it
// through as markup. They keep their text alone.
bool holdsOnlyText(const xmlNode* element) {
    for (const char* name : {"title", "textarea", "xmp", "iframe", "noembed", "noframes"})
        if (isElementNamed(element, name)) return true;
    return false;
}

void keepTextOnly(xmlNode* element) {
    xmlChar* text = xmlNodeGetContent(element);
    xmlNodeSetContent(element, nullptr);
    if (text && *text) xmlAddChild(element, xmlNewDocText(element->doc, text));
    xmlFree(text);
}

// libxml2 writes a style sheet's text as it is, and inside <svg> or <math> the engine reads it
// as markup. "<" stands only in a string, a comment or the "<!--" the sheet's rules ignore, so as
// the escape "\3C " it means the same to the sheet and is no tag to the engine.
void keepSheetFromMarkup(xmlNode* style) {
    xmlChar* raw = xmlNodeGetContent(style);
    QString sheet = QString::fromUtf8(reinterpret_cast<const char*>(raw));
    xmlFree(raw);
    if (!sheet.contains(u'<')) return;
    sheet.remove(QStringLiteral("<!--"));
    sheet.replace(u'<', QStringLiteral("\\3C "));
    xmlNodeSetContent(style, nullptr);
    xmlAddChild(style, xmlNewDocText(style->doc, x(sheet.toUtf8().constData())));
}

// Whatever libxml2 made of the page, what it writes out is read the same by the engine, so
// nothing it removed comes back: comments and processing instructions go (libxml2 ends a comment
// elsewhere than the engine: "<!-->" is a whole one to the engine), and so do a doctype's
// identifiers that hold a ">", which would end it early.
void keepAsRead(xmlNode* node) {
    if (isElementNamed(node, "style")) keepSheetFromMarkup(node);
    if (node->type == XML_ELEMENT_NODE && holdsOnlyText(node)) keepTextOnly(node);
    if (isElementNamed(node, "link")) {
        const QString kinds = sheetKinds(node).join(u' ');
        for (xmlAttr* attribute = node->properties; attribute;) {
            xmlAttr* next = attribute->next;
            if (xmlStrcasecmp(attribute->name, x("rel")) == 0) xmlRemoveProp(attribute);
            attribute = next;
        }
        xmlSetProp(node, x("rel"), x(kinds.toUtf8().constData()));
    }
}

// Picture sets and background pictures name addresses the engine would only refuse (nothing but a
// picture's own source is ever served): each would cost a refused request.
void dropUnservedAddresses(xmlNode* element) {
    if (element->type != XML_ELEMENT_NODE) return;
    for (const char* name : {"srcset", "background"}) {
        if (xmlAttr* attribute = xmlHasProp(element, x(name))) xmlRemoveProp(attribute);
    }
}

bool leftOut(const xmlNode* node, const xmlNode* root) {
    if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) return true;
    return node->type == XML_ELEMENT_NODE && node != root && reachesOut(node);
}

void dropIfItEndsEarly(const xmlChar*& identifier) {
    if (!identifier || !xmlStrchr(identifier, '>')) return;
    xmlFree(const_cast<xmlChar*>(identifier));
    identifier = nullptr;
}

// What stands beside the root element: the doctype, comments and instructions.
void keepOutsideAsRead(xmlDoc* doc) {
    if (xmlDtd* dtd = doc->intSubset) {
        dropIfItEndsEarly(dtd->ExternalID);
        dropIfItEndsEarly(dtd->SystemID);
    }
    for (xmlNode* node = doc->children; node;) {
        xmlNode* next = node->next;
        if (node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
}

void removeWhatReachesOut(xmlNode* root) {
    keepOutsideAsRead(root->doc);
    for (xmlNode* node = root; node;) {
        if (leftOut(node, root)) {
            xmlNode* next = nextNode(node, root, true);
            xmlUnlinkNode(node);
            xmlFreeNode(node);
            node = next;
            continue;
        }
        keepAsRead(node);
        dropUnservedAddresses(node);
        node = nextNode(node, root);
    }
}

// What goes first in the head: the policy that keeps every request within the program's own
// scheme, and the rule that wraps long lines.
void addHeadRules(xmlDoc* doc, xmlNode* head) {
    xmlNode* policy = xmlNewDocNode(doc, nullptr, x("meta"), nullptr);
    xmlNewProp(policy, x("http-equiv"), x("Content-Security-Policy"));
    xmlNewProp(policy, x("content"),
               x("default-src 'none'; img-src vantro: data:; style-src vantro: 'unsafe-inline'; "
                 "font-src vantro: data:; base-uri 'none'; form-action 'none'"));
    xmlNode* style = xmlNewDocNode(doc, nullptr, x("style"), nullptr);
    xmlAddChild(style, xmlNewDocText(doc, x("html { overflow-wrap: break-word; }")));
    if (head->children) {
        xmlAddPrevSibling(head->children, style);
        xmlAddPrevSibling(style, policy);
    } else {
        xmlAddChild(head, policy);
        xmlAddChild(head, style);
    }
}

HtmlDocument parsed(const QString& html) {
    HtmlDocument doc = parseHtmlPage(html, false);
    if (!doc || !xmlDocGetRootElement(doc.get()))
        doc = parseHtmlPage(QStringLiteral("<html><body></body></html>"), false);
    return doc;
}

} // namespace

PreparedPage::PreparedPage() : PreparedPage(QString()) {}

PreparedPage::PreparedPage(const QString& html) : doc_(parsed(html)) {
    xmlNode* root = xmlDocGetRootElement(doc_.get());
    removeWhatReachesOut(root);
    xmlNode* head = childNamed(root, "head");
    if (!head) {
        head = xmlNewDocNode(doc_.get(), nullptr, x("head"), nullptr);
        if (root->children)
            xmlAddPrevSibling(root->children, head);
        else
            xmlAddChild(root, head);
    }
    if (!childNamed(root, "body"))
        xmlAddChild(root, xmlNewDocNode(doc_.get(), nullptr, x("body"), nullptr));
    addHeadRules(doc_.get(), head);
}

PreparedPage::PreparedPage(PreparedPage&&) noexcept = default;
PreparedPage& PreparedPage::operator=(PreparedPage&&) noexcept = default;
PreparedPage::~PreparedPage() = default;

xmlNode* PreparedPage::body() const {
    return childNamed(xmlDocGetRootElement(doc_.get()), "body");
}

QString PreparedPage::bodyText() const {
    QString text = htmlVisibleText(body());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void PreparedPage::insertAtBodyStart(const QString& html) {
    const HtmlDocument fragment = parseHtmlPage(html, true);
    xmlNode* root = fragment ? xmlDocGetRootElement(fragment.get()) : nullptr;
    xmlNode* from = root ? childNamed(root, "body") : nullptr;
    if (!from || !from->children) return;
    xmlNode* target = body();
    // Each copy goes before what was the body's first child, so the fragment keeps its order.
    xmlNode* before = target->children;
    for (xmlNode* node = xmlDocCopyNodeList(doc_.get(), from->children); node;) {
        xmlNode* next = node->next;
        xmlUnlinkNode(node);
        if (before)
            xmlAddPrevSibling(before, node);
        else
            xmlAddChild(target, node);
        node = next;
    }
    imagesKnown_ = false;
}

const std::vector<xmlNode*>& PreparedPage::images() const {
    if (imagesKnown_) return images_;
    images_.clear();
    xmlNode* root = xmlDocGetRootElement(doc_.get());
    for (xmlNode* node = root; node; node = nextNode(node, root)) {
        if (isElementNamed(node, "img")) images_.push_back(node);
    }
    imagesKnown_ = true;
    return images_;
}

int PreparedPage::imageCount() const {
    return int(images().size());
}

QString PreparedPage::imageSource(int index) const {
    const auto& all = images();
    if (index < 0 || index >= int(all.size())) return {};
    return attributeOf(all[index], "src");
}

void PreparedPage::setImageSource(int index, const QString& source) {
    const auto& all = images();
    if (index < 0 || index >= int(all.size())) return;
    xmlSetProp(all[index], x("src"), x(source.toUtf8().constData()));
    setAsPath_.insert(all[index]);
}

QByteArray PreparedPage::forEngine(const Served& served) const {
    // The sources are swapped for the engine's addresses for the length of the dump only.
    std::vector<std::pair<xmlNode*, QString>> swapped;
    for (xmlNode* image : images()) {
        const QString source = attributeOf(image, "src");
        const QString address = served(source, setAsPath_.count(image) > 0);
        if (address == source) continue;
        if (address.isEmpty())
            xmlUnsetProp(image, x("src"));
        else
            xmlSetProp(image, x("src"), x(address.toUtf8().constData()));
        swapped.emplace_back(image, source);
    }
    // Written as the parser holds it, in UTF-8: no encoder, so no character becomes an entity,
    // which would change the text of raw-text elements such as <style>.
    QByteArray page;
    if (xmlOutputBuffer* out = xmlAllocOutputBuffer(nullptr)) {
        htmlDocContentDumpFormatOutput(out, doc_.get(), nullptr, 0);
        page = QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                          qsizetype(xmlOutputBufferGetSize(out)));
        xmlOutputBufferClose(out);
    }
    for (const auto& [image, source] : swapped)
        xmlSetProp(image, x("src"), x(source.toUtf8().constData()));
    return page;
}

} // namespace platform
