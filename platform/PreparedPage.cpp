#include "platform/PreparedPage.h"
#include "platform/HtmlText.h"
#include "platform/XmlElements.h"

#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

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

// A <link> that loads something the page shows: a style sheet. Every other kind only tells the
// engine what to fetch or connect to ahead of time.
bool isHintLink(const xmlNode* element) {
    const QStringList rels = attributeOf(element, "rel").toLower().split(u' ', Qt::SkipEmptyParts);
    return !rels.contains(QStringLiteral("stylesheet"));
}

bool reachesOut(const xmlNode* element) {
    if (isElementNamed(element, "base")) return true;
    if (isElementNamed(element, "link")) return isHintLink(element);
    // A refresh loads another address; the page's own encoding or policy declarations would
    // stand beside ours.
    if (isElementNamed(element, "meta"))
        return !attributeOf(element, "http-equiv").isEmpty() ||
               !attributeOf(element, "charset").isEmpty();
    return false;
}

void removeWhatReachesOut(xmlNode* root) {
    for (xmlNode* node = root; node;) {
        if (node->type == XML_ELEMENT_NODE && node != root && reachesOut(node)) {
            xmlNode* next = nextNode(node, root, true);
            xmlUnlinkNode(node);
            xmlFreeNode(node);
            node = next;
            continue;
        }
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
