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
EditablePage boundedPageToEdit(const QString& html);

} // namespace platform
