#pragma once
// What the rich-text engine of the page view and the HTML editor is given to show. The engine
// lays a page out on the window's thread with no bound of its own: every level of nested tables
// doubles the work (and recurses, so thousands of levels overflow the stack), a run of text with
// nowhere to break costs the square of its length, and a page of many megabytes holds the window
// for minutes. A page from mail is bounded first, so that it lays out in about a second at most:
//
// - content nested deeper than kMaxDepth elements as the engine nests it (PageLayoutCost.h), or
//   inside more than kMaxTableDepth tables, shows as its plain text at the deepest level allowed;
// - a run of more than kMaxRun characters with nowhere to break, within one element or across
//   several, gets invisible break points;
// - what lies beyond kMaxChars characters of markup, or beyond the layout work a page may cost
//   (kMaxLayoutWork, counted as the engine spends it: PageLayoutCost.h), is cut.
//
// A <link> outside the page's head is left out: the engine takes what follows it for its content
// and shows none of it, and it loads no sheet a page links to.
//
// Spans are clamped as browsers clamp them (colspan at most kMaxColSpan, rowspan at most the rows
// left in its table), so a few bytes cannot ask for a grid of millions of cells.
//
// A page within the bounds passes unchanged. Any other is read with libxml2's HTML parser as a
// browser reads it, changed, and written back; one that lost anything ends with kShortenedNote.

#include <QString>

namespace platform {

struct PageBounds {
    static constexpr int kMaxDepth = 100;
    static constexpr int kMaxTableDepth = 10;
    static constexpr int kMaxRun = 500;
    static constexpr qsizetype kMaxChars = 4 * 1024 * 1024;
    // In about microseconds of layout on a busy machine of today (PageLayoutCost.h).
    static constexpr qint64 kMaxLayoutWork = 1'000'000;
    static constexpr int kMaxColSpan = 1000;
};

// The editor's bounds: a first, generous filter only, since the editor's page is laid out away
// from the window and measured (EditorPageLayout.h). What is edited is sent, so nothing is
// added to the page: a run with nowhere to break loses what goes past kMaxRun, not broken, and
// what follows the run stays.
struct EditBounds {
    static constexpr int kMaxRun = 20'000;
    static constexpr qint64 kMaxLayoutWork = 4 * PageBounds::kMaxLayoutWork;
    // The plain text kept of a page that could not be laid out in time in any other form.
    static constexpr qsizetype kMaxPlainChars = 16'000;
    // The rows of one table of one column laid out in one step.
    static constexpr int kRowsPerTable = 20;
};

// The text of the note at the end of a page that was shortened.
QString shortenedNote();

// `html` bounded as above.
QString boundedPage(const QString& html);

// A page bounded for an editor, where what is shown becomes what is sent: the same bounds, no
// note in the page; `shortened` says it lost something, for the editor's user to be told.
struct EditablePage {
    QString html;
    bool shortened = false;
};
// `maxWork` in place of EditBounds::kMaxLayoutWork.
EditablePage boundedPageToEdit(const QString& html, qint64 maxWork = EditBounds::kMaxLayoutWork);

// The last resort for the editor: the page's visible text, at most `maxChars` of it, as a page
// of plain paragraphs; always `shortened`.
EditablePage plainPageToEdit(const QString& html, qsizetype maxChars = EditBounds::kMaxPlainChars);

// Plain text as a page of paragraphs, one a line (ended by CR LF, LF or CR).
QString pageOfText(QString text);

} // namespace platform
