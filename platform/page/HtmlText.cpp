#include "platform/page/HtmlText.h"

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/page/HtmlDocument.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

template <>
HtmlTextConverter& defaultService<HtmlTextConverter>() {
    static LibXmlHtmlTextConverter real;
    return real;
}

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

enum class Tag {
    Inline,
    Hidden,
    Br,
    Paragraph,
    Block,
    List,
    OrderedList,
    Item,
    Row,
    Cell,
    Pre,
    Img
};

Tag tagOf(const xmlChar* name) {
    static const std::unordered_map<std::string_view, Tag> tags = [] {
        std::unordered_map<std::string_view, Tag> m;
        for (const char* n : {"head", "script", "style", "title", "template", "meta", "link",
                              "iframe", "noembed", "noframes"})
            m[n] = Tag::Hidden;
        for (const char* n : {"address", "article", "aside",    "blockquote", "body",    "caption",
                              "center",  "dd",      "details",  "dialog",     "dir",     "div",
                              "dl",      "dt",      "fieldset", "figcaption", "figure",  "footer",
                              "form",    "header",  "hgroup",   "hr",         "html",    "legend",
                              "main",    "menu",    "nav",      "section",    "summary", "table"})
            m[n] = Tag::Block;
        for (const char* n : {"p", "h1", "h2", "h3", "h4", "h5", "h6"})
            m[n] = Tag::Paragraph;
        for (const char* n : {"pre", "listing", "xmp", "plaintext", "textarea"})
            m[n] = Tag::Pre;
        m["br"] = Tag::Br;
        m["ul"] = Tag::List;
        m["ol"] = Tag::OrderedList;
        m["li"] = Tag::Item;
        m["tr"] = Tag::Row;
        m["td"] = Tag::Cell;
        m["th"] = Tag::Cell;
        m["img"] = Tag::Img;
        return m;
    }();
    const auto it = tags.find(reinterpret_cast<const char*>(name));
    return it == tags.end() ? Tag::Inline : it->second;
}

QString attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// True for an element a browser does not render: the hidden attribute or an inline style
// that hides it.
bool isHiddenElement(xmlNode* node) {
    if (xmlHasProp(node, reinterpret_cast<const xmlChar*>("hidden"))) return true;
    QString style = attribute(node, "style").toLower();
    if (style.isEmpty()) return false;
    style.remove(u' ');
    return style.contains(u"display:none") || style.contains(u"visibility:hidden");
}

bool isCollapsible(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Collects the text with the line-break rules of a browser's rendered text: a block asks for
// line breaks before its next content, which collapse with each other and with a <br> just
// before; blanks collapse and vanish at line starts and ends.
class TextBuilder {
public:
    void block(int lineBreaks) {
        keepSignatureBlank();
        breaks_ = std::max(breaks_, lineBreaks);
        space_ = false;
    }
    void hardBreak() {
        keepSignatureBlank();
        flushBreaks();
        out_ += kLineEnd;
        space_ = false;
    }
    // Starts a further cell of a table row: cells stay on their row's line.
    void cellSeparator() {
        breaks_ = 0;
        space_ = false;
        out_ += u'\t';
        inCellStart_ = true;
    }
    void flow(QStringView text) {
        for (QChar c : text) {
            if (isCollapsible(c))
                space_ = true;
            else
                put(c);
        }
    }
    // A list item's marker at the start of its line; its blank counts as the line's blank.
    // The item's first content follows on that line, also when a paragraph or a division
    // opens it; only a further marker (a list that opens the item) starts a line of its own.
    void marker(const QString& text) {
        if (afterMarker_) breaks_ = std::max(breaks_, 1);
        afterMarker_ = false;
        flushBreaks();
        out_ += text;
        space_ = false;
        afterMarker_ = true;
    }
    // Leaves a list item: what follows an item without content starts a line of its own.
    void itemEnd() {
        afterMarker_ = false;
        block(1);
    }
    void literal(QStringView text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                hardBreak();
            } else {
                flushBreaks();
                out_ += c;
            }
        }
        space_ = false;
    }
    QString finish() {
        qsizetype begin = 0;
        while (out_.mid(begin, 2) == kLineEnd)
            begin += 2;
        qsizetype end = out_.size();
        while (end - 2 >= begin && QStringView(out_).mid(end - 2, 2) == kLineEnd)
            end -= 2;
        QString text = out_.mid(begin, end - begin);
        text.replace(QChar(0xA0), u' ');
        return text;
    }

private:
    // A line of "--" and a blank marks a signature; mail readers look for the blank.
    void keepSignatureBlank() {
        if (!space_ || !out_.endsWith(u"--")) return;
        const qsizetype start = out_.size() - 2;
        if (start == 0 || out_[start - 1] == u'\n') out_ += u' ';
    }
    void put(QChar c) {
        flushBreaks();
        if (space_ && !atBlank()) out_ += u' ';
        space_ = false;
        out_ += c;
    }
    void flushBreaks() {
        if (inCellStart_ || afterMarker_) breaks_ = 0;
        inCellStart_ = false;
        afterMarker_ = false;
        if (breaks_ > 0 && !out_.isEmpty()) {
            for (int n = breaks_ - (out_.endsWith(kLineEnd) ? 1 : 0); n > 0; --n)
                out_ += kLineEnd;
        }
        breaks_ = 0;
    }
    bool atBlank() const {
        if (out_.isEmpty()) return true;
        const QChar last = out_.back();
        return last == u' ' || last == u'\t' || last == u'\n';
    }

    QString out_;
    int breaks_ = 0;
    bool space_ = false;
    bool inCellStart_ = false;
    bool afterMarker_ = false;
};

// Walks the parsed tree without recursion (broken pages can nest thousands deep).
class TextWalker {
public:
    // The text of `first`, its following siblings and, climbing, what follows its ancestors,
    // up to `top` (an ancestor, not itself walked) or the end of the document.
    QString textOf(xmlNode* first, const xmlNode* top = nullptr) {
        xmlNode* node = first;
        while (node) {
            const bool entered = visit(node);
            if (entered && node->children) {
                node = node->children;
                continue;
            }
            if (entered) leave(node);
            while (node && !node->next) {
                node = node->parent;
                if (!node || node == top || node->type != XML_ELEMENT_NODE) return out_.finish();
                leave(node);
            }
            if (node) node = node->next;
        }
        return out_.finish();
    }

private:
    struct ListLevel {
        bool ordered;
        qint64 next; // a start near the largest int still counts on
    };

    // Lists nested deeper than this indent no further: each level's indent is written for
    // every item, so a page of nothing but opened lists would grow with the square of its depth.
    static constexpr int kMaxIndentLevels = 10;

    // Handles a node on the way down; true when it is an element whose children are walked
    // and which is left again.
    bool visit(xmlNode* node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            text(node->content);
            return false;
        }
        if (node->type != XML_ELEMENT_NODE) return false;
        const Tag tag = tagOf(node->name);
        if (tag == Tag::Hidden || isHiddenElement(node)) return false;
        enter(node, tag);
        return true;
    }

    void text(const xmlChar* content) {
        if (!content) return;
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
        if (preDepth_ == 0) {
            out_.flow(text);
            return;
        }
        QStringView view(text);
        if (preStart_ && view.startsWith(u"\r\n"))
            view = view.mid(2);
        else if (preStart_ && (view.startsWith(u'\n') || view.startsWith(u'\r')))
            view = view.mid(1);
        preStart_ = false;
        out_.literal(view);
    }

    void enter(xmlNode* node, Tag tag) {
        switch (tag) {
        case Tag::Br:
            out_.hardBreak();
            break;
        case Tag::Paragraph:
            out_.block(2);
            break;
        case Tag::Block:
            out_.block(1);
            break;
        case Tag::List:
        case Tag::OrderedList: {
            out_.block(1);
            bool ok = false;
            const int start = attribute(node, "start").toInt(&ok);
            lists_.push_back({tag == Tag::OrderedList, ok ? start : 1});
            break;
        }
        case Tag::Item:
            out_.block(1);
            out_.marker(itemMarker());
            break;
        case Tag::Row:
            out_.block(1);
            rows_.push_back(0);
            break;
        case Tag::Cell:
            if (!rows_.empty() && rows_.back()++ > 0) out_.cellSeparator();
            break;
        case Tag::Pre:
            out_.block(1);
            ++preDepth_;
            preStart_ = true;
            break;
        case Tag::Img:
            out_.flow(attribute(node, "alt"));
            break;
        case Tag::Inline:
        case Tag::Hidden:
            break;
        }
    }

    void leave(xmlNode* node) {
        switch (tagOf(node->name)) {
        case Tag::Paragraph:
            out_.block(2);
            break;
        case Tag::Block:
            out_.block(1);
            break;
        case Tag::Item:
            out_.itemEnd();
            break;
        case Tag::List:
        case Tag::OrderedList:
            if (!lists_.empty()) lists_.pop_back();
            out_.block(1);
            break;
        case Tag::Row:
            if (!rows_.empty()) rows_.pop_back();
            out_.block(1);
            break;
        case Tag::Pre:
            if (preDepth_ > 0) --preDepth_;
            out_.block(1);
            break;
        default:
            break;
        }
    }

    // "* " or "<n>. ", indented two blanks for every enclosing list.
    QString itemMarker() {
        if (lists_.empty()) return QStringLiteral("* ");
        ListLevel& level = lists_.back();
        const int levels = static_cast<int>(std::min<std::size_t>(lists_.size(), kMaxIndentLevels));
        const QString indent(2 * (levels - 1), u' ');
        if (level.ordered) return indent + QString::number(level.next++) + QStringLiteral(". ");
        return indent + QStringLiteral("* ");
    }

    TextBuilder out_;
    std::vector<ListLevel> lists_;
    std::vector<int> rows_;
    int preDepth_ = 0;
    bool preStart_ = false;
};

} // namespace

QString htmlVisibleText(const QByteArray& html) {
    if (html.isEmpty()) return {};
    const HtmlDocument doc = parseHtmlPage(decodeText(html), true);
    return doc ? TextWalker().textOf(doc->children) : QString();
}

QString htmlVisibleText(const _xmlNode* element) {
    xmlNode* first = element ? element->children : nullptr;
    return first ? TextWalker().textOf(first, element) : QString();
}

std::optional<QString> LibXmlHtmlTextConverter::pageText(const QString& path) {
    const std::optional<QByteArray> bytes = fileSystem().readFile(path);
    if (!bytes) return std::nullopt;
    return htmlVisibleText(*bytes);
}

} // namespace platform
