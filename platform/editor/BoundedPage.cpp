#include "platform/editor/BoundedPage.h"
#include "platform/editor/PageLayoutCost.h"
#include "platform/page/HtmlText.h"
#include "platform/page/XmlElements.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <QHash>

#include <cctype>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// What one use of the bound allows.
struct Limits {
    qint64 maxWork;
    int maxRun;
    bool breakRuns; // else a run past maxRun is cut
    PageLayoutCost::Figures figures;
    bool splitTables; // a long table of one column is laid out as several
};

constexpr Limits kShown{PageBounds::kMaxLayoutWork, PageBounds::kMaxRun, true,
                        PageLayoutCost::Figures::Cautious, false};
constexpr Limits kEdited{EditBounds::kMaxLayoutWork, EditBounds::kMaxRun, false,
                         PageLayoutCost::Figures::Measured, true};

// Each cell of a grid that a span makes costs as much as an element: the engine makes a cell
// for every place of the grid.
constexpr qint64 kSpannedCell = 4 * PageLayoutCost::kElement;

// Where a line may break: a blank, but not one of the blanks that hold their neighbours
// together.
bool breaksLine(QChar c) {
    return c.isSpace() && c != QChar(0xA0) && c != QChar(0x2007) && c != QChar(0x202F);
}

// Frees a node with everything it holds.
void drop(xmlNode* node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

qint64 charsOf(const xmlChar* text) {
    return text ? qint64(std::strlen(reinterpret_cast<const char*>(text))) : 0;
}

// The text of a run-broken copy of `text`, or empty when it needs no break. `run` is the run
// the text continues, and becomes the one it leaves open.
QString withBreakPoints(const QString& text, int& run) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        run = breaksLine(c) ? 0 : run + 1;
        if (run > PageBounds::kMaxRun) {
            if (out.isEmpty()) out = text.left(i);
            out += QChar(0x200B); // zero-width space: a place to break, nothing to see
            run = 1;
        }
        if (!out.isEmpty()) out += c;
    }
    return out;
}

// `text` without what its runs hold past `maxRun` characters, each run cut alone: what follows
// the run's next break stays. `run` is the run the text continues, and becomes the one it leaves
// open (counted as if nothing was cut, so a run across several texts is cut in each).
QString withRunsCut(const QString& text, int& run, int maxRun) {
    QString kept;
    kept.reserve(qMin<qsizetype>(text.size(), maxRun));
    for (const QChar c : text) {
        run = breaksLine(c) ? 0 : (run == INT_MAX ? run : run + 1);
        if (run <= maxRun) kept += c;
    }
    return kept;
}

// The run `text` of `bytes` bytes of UTF-8 leaves open after a run of `run` characters, counted
// in bytes.
int runAfter(const xmlChar* text, int bytes, int run) {
    for (int i = bytes - 1; i >= 0; --i) {
        if (std::isspace(text[i])) return bytes - 1 - i;
    }
    return run + bytes;
}

class Bounder {
public:
    Bounder(xmlDoc* doc, bool sheetsMayFloat, const Limits& limits)
        : doc_(doc), cost_(sheetsMayFloat, limits.figures), limits_(limits) {}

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
        if (node->type == XML_ELEMENT_NODE && linkOutsideHead(node)) node = dropLink(node);
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            boundRuns(node);
            return spendOnText(node);
        }
        if (node->type != XML_ELEMENT_NODE) return true;
        if (limits_.splitTables && isElementNamed(node, "table")) splitLongTable(node);
        const qint64 cells = clampSpans(node);
        return spend(node, cost_.enter(node) + kSpannedCell * (cells - 1));
    }

    // The engine lays a table out whole, in one step of the window's thread, however long: a
    // long table of one column (a newsletter's stories) is cut into tables of kRowsPerTable
    // rows, which show the same and are laid out one by one.
    void splitLongTable(xmlNode* table) {
        xmlNode* rowsIn = rowsOf(table);
        QList<xmlNode*> rows;
        for (xmlNode* child = rowsIn->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            if (!oneCellRow(child)) return;
            rows.append(child);
        }
        xmlNode* last = table;
        for (qsizetype first = EditBounds::kRowsPerTable; first < rows.size();
             first += EditBounds::kRowsPerTable) {
            xmlNode* next = xmlDocCopyNode(table, doc_, 2); // the element and its attributes
            xmlNode* into = next;
            if (rowsIn != table) into = xmlAddChild(next, xmlDocCopyNode(rowsIn, doc_, 2));
            const qsizetype end = qMin(rows.size(), first + EditBounds::kRowsPerTable);
            for (qsizetype i = first; i < end; ++i) {
                xmlUnlinkNode(rows[i]);
                xmlAddChild(into, rows[i]);
            }
            last = xmlAddNextSibling(last, next);
            changed_ = true;
        }
    }

    // The element that holds a table's rows: its body when that is all it holds, else itself.
    static xmlNode* rowsOf(xmlNode* table) {
        xmlNode* only = nullptr;
        for (xmlNode* child = table->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            if (only) return table;
            only = child;
        }
        return only && isElementNamed(only, "tbody") ? only : table;
    }

    // A row of one cell that spans nothing.
    static bool oneCellRow(const xmlNode* row) {
        if (!isElementNamed(row, "tr")) return false;
        int cells = 0;
        for (const xmlNode* cell = row->children; cell; cell = cell->next) {
            if (cell->type != XML_ELEMENT_NODE) continue;
            if (!isElementNamed(cell, "td") && !isElementNamed(cell, "th")) return false;
            const QString columns = attributeOf(cell, "colspan").trimmed();
            const QString rows = attributeOf(cell, "rowspan").trimmed();
            if ((!columns.isEmpty() && columns != u"1") || (!rows.isEmpty() && rows != u"1"))
                return false;
            ++cells;
        }
        return cells == 1;
    }

    // Clamps the spans of a table cell as browsers do; the cells of the grid it covers.
    qint64 clampSpans(xmlNode* cell) {
        if (!isElementNamed(cell, "td") && !isElementNamed(cell, "th")) return 1;
        const qint64 columns =
            clampedSpan(cell, "colspan", [] { return qint64(PageBounds::kMaxColSpan); });
        const qint64 rows = clampedSpan(cell, "rowspan", [this, cell] { return rowsLeft(cell); });
        return columns * rows;
    }

    // The span `name` of `cell` at most `most()`; an attribute past it is rewritten. One the
    // engine does not read as a number of 1 or more counts as 1, as the engine takes it.
    template <typename Most>
    qint64 clampedSpan(xmlNode* cell, const char* name, Most most) {
        const QString given = attributeOf(cell, name).trimmed();
        bool number = false;
        const qint64 span = given.left(18).toLongLong(&number);
        if (!number || span < 1) return 1;
        const qint64 limit = most();
        if (span <= limit) return span;
        xmlSetProp(cell, reinterpret_cast<const xmlChar*>(name),
                   reinterpret_cast<const xmlChar*>(QByteArray::number(limit).constData()));
        changed_ = true;
        return limit;
    }

    // The rows from the cell's own to the last of its table section, itself included.
    qint64 rowsLeft(const xmlNode* cell) {
        const xmlNode* row = cell->parent;
        if (!row || !isElementNamed(row, "tr") || !row->parent) return 1;
        if (!rowsLeft_.contains(row)) {
            qint64 left = 0;
            for (const xmlNode* r = xmlGetLastChild(row->parent); r; r = r->prev)
                if (isElementNamed(r, "tr")) rowsLeft_.insert(r, ++left);
        }
        return rowsLeft_.value(row, 1);
    }

    void leave(xmlNode* node) {
        if (node->type == XML_ELEMENT_NODE) cost_.leave(node);
    }

    bool tooDeep(const xmlNode* element) const {
        return cost_.depth() >= PageBounds::kMaxDepth ||
               (cost_.tables() >= PageBounds::kMaxTableDepth && isElementNamed(element, "table"));
    }

    // The engine takes all that follows a <link> in its parent for the link's content, and shows
    // none of it; in a head, that is the head's own.
    static bool linkOutsideHead(const xmlNode* element) {
        if (!isElementNamed(element, "link")) return false;
        for (const xmlNode* up = element->parent; up && up->type == XML_ELEMENT_NODE;
             up = up->parent)
            if (isElementNamed(up, "head")) return false;
        return true;
    }

    // Puts an empty text in the link's place, which it returns: the engine loads no sheet a
    // received page links to, so nothing shown goes with it.
    xmlNode* dropLink(xmlNode* link) {
        xmlNode* nothing = xmlNewDocText(doc_, reinterpret_cast<const xmlChar*>(""));
        xmlReplaceNode(link, nothing);
        xmlFreeNode(link);
        changed_ = true;
        return nothing;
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

    // Bounds the runs a text makes, with what came before it on its line: breaks them, or
    // cuts each where it goes too far, the rest of the page kept.
    void boundRuns(xmlNode* text) {
        if (text->parent &&
            (isElementNamed(text->parent, "style") || isElementNamed(text->parent, "script")))
            return;
        // Bytes, not characters: short of the bound in bytes, the text is short of it too.
        const qint64 bytes = charsOf(text->content);
        if (cost_.run() + bytes <= limits_.maxRun) {
            cost_.run() = runAfter(text->content, int(bytes), cost_.run());
            return;
        }
        const QString content = QString::fromUtf8(reinterpret_cast<const char*>(text->content));
        if (!limits_.breakRuns) {
            const QString kept = withRunsCut(content, cost_.run(), limits_.maxRun);
            if (kept.size() == content.size()) return;
            xmlNodeSetContent(text, reinterpret_cast<const xmlChar*>(kept.toUtf8().constData()));
            changed_ = shortened_ = true;
            return;
        }
        const QString broken = withBreakPoints(content, cost_.run());
        if (broken.isEmpty()) return;
        xmlNodeSetContent(text, reinterpret_cast<const xmlChar*>(broken.toUtf8().constData()));
        changed_ = true;
    }

    // Counts the layout work of an element; past the page's allowance the page is cut before
    // it.
    bool spend(xmlNode* node, qint64 work) {
        work_ += work;
        if (work_ <= limits_.maxWork) return true;
        cutAfter(node);
        drop(node);
        return false;
    }

    // The same for a text, which keeps what fits in the allowance.
    bool spendOnText(xmlNode* text) {
        const qsizetype chars = charsOf(text->content);
        const qint64 work = cost_.text(chars);
        if (work_ + work <= limits_.maxWork) {
            work_ += work;
            return true;
        }
        const qint64 fits = (limits_.maxWork - work_) / cost_.charCost();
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
    PageLayoutCost cost_;
    Limits limits_;
    QHash<const xmlNode*, qint64> rowsLeft_;
    qint64 work_ = 0;
    bool changed_ = false;
    bool shortened_ = false;
};

// Whether style sheets of the page may make its pictures and tables float: a linked sheet may
// say anything, one of its own may say so or import one that does.
bool sheetsMayFloat(const QString& html) {
    if (html.contains(u"<link", Qt::CaseInsensitive)) return true;
    if (!html.contains(u"<style", Qt::CaseInsensitive)) return false;
    return html.contains(u"float", Qt::CaseInsensitive) ||
           html.contains(u"@import", Qt::CaseInsensitive) || html.contains(u'\\');
}

// The element the note goes at the end of: the body, else the root element.
xmlNode* noteParent(xmlDoc* doc) {
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) return nullptr;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (isElementNamed(child, "body")) return child;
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

// Reading a page of many megabytes costs more than laying out what of it can be shown: the
// parser counts the layout work of what it reads as the walk will, and stops reading at a
// margin past the allowance. The walk then cuts at the allowance itself.
class StoppingParse {
public:
    static constexpr qint64 kMargin = 2;

    StoppingParse(htmlParserCtxtPtr context, bool sheetsMayFloat, const Limits& limits)
        : context_(context), cost_(sheetsMayFloat, limits.figures), maxWork_(limits.maxWork) {
        context->_private = this;
        htmlSAXHandler& sax = *context->sax;
        sax.startElement = [](void* c, const xmlChar* name, const xmlChar** attributes) {
            xmlSAX2StartElement(c, name, attributes);
            of(c).entered();
        };
        sax.endElement = [](void* c, const xmlChar* name) {
            of(c).leaving();
            xmlSAX2EndElement(c, name);
        };
        sax.characters = [](void* c, const xmlChar* text, int length) {
            xmlSAX2Characters(c, text, length);
            of(c).spend(of(c).cost_.text(length));
        };
        sax.cdataBlock = [](void* c, const xmlChar* text, int length) {
            xmlSAX2CDataBlock(c, text, length);
            of(c).spend(of(c).cost_.text(length));
        };
    }

    bool stopped() const { return stopped_; }

private:
    static StoppingParse& of(void* context) {
        return *static_cast<StoppingParse*>(static_cast<htmlParserCtxtPtr>(context)->_private);
    }

    void entered() {
        xmlNode* element = context_->node;
        if (!element || element->type != XML_ELEMENT_NODE) return;
        // Below the deepest level shown, an element is shown as its text alone.
        const bool flattened = cost_.depth() >= PageBounds::kMaxDepth;
        const qint64 work = cost_.enter(element);
        if (!flattened) spend(work);
    }

    void leaving() {
        if (context_->node && context_->node->type == XML_ELEMENT_NODE) cost_.leave(context_->node);
    }

    void spend(qint64 work) {
        work_ += work;
        if (work_ <= kMargin * maxWork_ || stopped_) return;
        stopped_ = true;
        xmlStopParser(context_);
    }

    htmlParserCtxtPtr context_;
    PageLayoutCost cost_;
    qint64 maxWork_;
    qint64 work_ = 0;
    bool stopped_ = false;
};

// `utf8` read as a browser reads it, up to where the reading stops (`stopped`); null when
// nothing could be read.
xmlDoc* parsedPage(const QByteArray& utf8, bool sheetsMayFloat, const Limits& limits,
                   bool& stopped) {
    htmlParserCtxtPtr context =
        htmlCreateMemoryParserCtxt(utf8.constData(), static_cast<int>(utf8.size()));
    if (!context) return nullptr;
    // No depth limit of the parser's own: content below it would be lost without a note.
    htmlCtxtUseOptions(context, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                    HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT |
                                    XML_PARSE_HUGE);
    xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
    StoppingParse parse(context, sheetsMayFloat, limits);
    htmlParseDocument(context);
    xmlDoc* doc = context->myDoc;
    context->myDoc = nullptr;
    htmlFreeParserCtxt(context);
    stopped = parse.stopped();
    return doc;
}

} // namespace

QString shortenedNote() {
    return QStringLiteral("[This message was shortened to be shown here: it is too large or "
                          "nested too deeply to be shown in full.]");
}

namespace {

void initialiseParser() {
    static const bool initialised = (xmlInitParser(), true);
    (void)initialised;
}

EditablePage bounded(const QString& html, const Limits& limits, bool withNote) {
    initialiseParser();
    const bool cut = html.size() > PageBounds::kMaxChars;
    const QByteArray utf8 = (cut ? html.left(PageBounds::kMaxChars) : html).toUtf8();
    if (utf8.isEmpty() || utf8.size() > INT_MAX) return {html, false};
    const bool floating = sheetsMayFloat(html);
    bool stopped = false;
    xmlDoc* doc = parsedPage(utf8, floating, limits, stopped);
    if (!doc)
        return cut ? EditablePage{withNote ? shortenedNote() : QString(), true}
                   : EditablePage{html, false};
    Bounder bounder(doc, floating, limits);
    bounder.walk();
    EditablePage result{html, cut || stopped || bounder.shortened()};
    if (cut || stopped || bounder.changed()) {
        if (result.shortened && withNote) addNote(doc);
        result.html = written(doc);
    }
    xmlFreeDoc(doc);
    return result;
}

} // namespace

QString boundedPage(const QString& html) {
    return bounded(html, kShown, true).html;
}

EditablePage boundedPageToEdit(const QString& html, qint64 maxWork) {
    Limits limits = kEdited;
    limits.maxWork = maxWork;
    return bounded(html, limits, false);
}

EditablePage plainPageToEdit(const QString& html, qsizetype maxChars) {
    initialiseParser();
    const QByteArray utf8 = html.left(PageBounds::kMaxChars).toUtf8();
    return {pageOfText(htmlVisibleText(utf8).left(maxChars)), true};
}

QString pageOfText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QString page = QStringLiteral("<html><body>");
    for (const QString& line : text.split(u'\n'))
        page += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    return page + QStringLiteral("</body></html>");
}

} // namespace platform
