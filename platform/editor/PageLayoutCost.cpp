/*
 * Keeps a running account of a page while the caller walks it in document order: enter() at an
 * element, text() for its text, leave() at its end, in matching pairs. The costs are returned, not
 * summed here; what is kept are the counters by which earlier parts make later ones dearer.
 * Because of them the order of calls changes the result.
 */
#include "platform/editor/PageLayoutCost.h"
#include "platform/page/XmlElements.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool isAnyOf(const xmlNode* element, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [element](const char* name) { return isElementNamed(element, name); });
}

// The elements the engine shows as paragraphs of their own (it ignores "display").
bool isParagraph(const xmlNode* element) {
    return isAnyOf(element, {"p",  "div", "li", "ul", "ol",    "dl",     "dt",      "dd",
                             "h1", "h2",  "h3", "h4", "h5",    "h6",     "pre",     "blockquote",
                             "hr", "td",  "th", "tr", "table", "center", "address", "body"});
}

bool isList(const xmlNode* element) {
    return isAnyOf(element, {"ul", "ol"});
}

// An empty element (one that has no end tag in HTML) that the engine does not close itself.
bool isHeldOpen(const xmlNode* element) {
    // htmlTagLookup() gives null for a name HTML does not know, and such an element counts as one
    // the engine closes.
    const htmlElemDesc* description = htmlTagLookup(element->name);
    return description && description->empty && !isAnyOf(element, {"br", "hr", "img", "meta"});
}

qint64 charsOf(const xmlChar* text) {
    return text ? qint64(std::strlen(reinterpret_cast<const char*>(text))) : 0;
}

} // namespace

qint64 PageLayoutCost::enter(const xmlNode* element) {
    ++depth_;
    if (isElementNamed(element, "table")) ++tables_;
    open_.append(Open{isList(element) ? 0 : -1, 0});
    qint64 cost = kElement;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        if (attribute->children) cost += kChar * charsOf(attribute->children->content);
    }
    if (isParagraph(element)) paragraphBreak();
    if (isElementNamed(element, "br")) run_ = 0;
    if (isElementNamed(element, "img")) cost += pictureCost();
    if (isElementNamed(element, "li")) cost += itemCost();
    // The count from before this element is used, so the first float adds nothing and the third
    // adds 32.
    if (floats(element)) cost += kFloatByFloat * floatsBefore_++;
    if (isElementNamed(element, "a") && !attributeOf(element, "name").isEmpty())
        cost += anchorsBefore_++ / kAnchorsPerAnchor;
    cost += fontCost(element);
    // The table count was raised above, so a table's own cost is doubled already; the cap bounds
    // the shift.
    return cost << std::min(tables_, PageBounds::kMaxTableDepth);
}

void PageLayoutCost::leave(const xmlNode* element) {
    if (!open_.isEmpty()) {
        // Empty elements held open inside this one end with it. Two input elements in a div leave
        // the depth 2 higher, and the div's end takes both levels back.
        depth_ -= open_.last().heldOpen;
        open_.removeLast();
    }
    --depth_;
    if (isElementNamed(element, "table")) --tables_;
    if (isParagraph(element)) paragraphBreak();
    // The element's own entry is gone by now, so last() is its parent, which carries the extra
    // level until it ends.
    if (isHeldOpen(element) && !open_.isEmpty()) {
        ++depth_;
        ++open_.last().heldOpen;
    }
}

qint64 PageLayoutCost::text(qsizetype chars) {
    // Measured, the text that follows a picture is a piece of the paragraph of its own, which
    // the engine goes over again for each later picture as it does over a picture.
    if (measured_ && afterPicture_ && chars > 0) paragraphChars_ += kPictureChars;
    afterPicture_ = false;
    paragraphChars_ += chars;
    return chars * charCost();
}

void PageLayoutCost::paragraphBreak() {
    paragraphChars_ = 0;
    afterPicture_ = false;
    run_ = 0;
}

qint64& PageLayoutCost::itemsOfList() {
    // The innermost open list wins; entries of -1, such as the li just entered, are passed over.
    for (qsizetype i = open_.size() - 1; i >= 0; --i) {
        if (open_[i].items >= 0) return open_[i].items;
    }
    return looseItems_;
}

qint64 PageLayoutCost::pictureCost() {
    // After 64 characters a picture costs 2 by the Measured figures and 256 by the Cautious ones,
    // before doubling for tables.
    const qint64 cost =
        measured_ ? paragraphChars_ / kParagraphPerPicture : kPictureByParagraph * paragraphChars_;
    paragraphChars_ += measured_ ? kPictureChars : 1;
    afterPicture_ = true;
    return cost;
}

qint64 PageLayoutCost::itemCost() {
    const qint64 before = itemsOfList()++;
    return measured_ ? before / kItemsPerItem : kItemByList * before;
}

qint64 PageLayoutCost::fontCost(const xmlNode* element) {
    QString family = attributeOf(element, "face");
    const QString style = attributeOf(element, "style");
    const qsizetype at = style.indexOf(u"font-family", 0, Qt::CaseInsensitive);
    // With no semicolon after it the length is negative, and mid() takes the rest of the style.
    // The whole lowercased list is the key, so the same families in another order cost again.
    if (at >= 0) family += u';' + style.mid(at, style.indexOf(u';', at) - at);
    family = family.trimmed().toLower();
    if (family.isEmpty() || families_.contains(family)) return 0;
    families_.insert(family);
    return kFontFamily;
}

bool PageLayoutCost::floats(const xmlNode* element) const {
    const bool picture = isElementNamed(element, "img");
    if (sheetsMayFloat_ && (picture || isElementNamed(element, "table"))) return true;
    const QString align = attributeOf(element, "align").trimmed();
    if (picture && (align.compare(u"left", Qt::CaseInsensitive) == 0 ||
                    align.compare(u"right", Qt::CaseInsensitive) == 0))
        return true;
    // A style sheet may spell a name with escapes.
    const QString style = attributeOf(element, "style");
    // Even "float: none" counts, so the estimate errs upwards.
    return style.contains(u"float", Qt::CaseInsensitive) || style.contains(u'\\');
}

} // namespace platform
