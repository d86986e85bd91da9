#pragma once
// The page the HTML editor is given, laid out away from the window's thread against a deadline.
// What the rich-text engine spends on a page cannot be told from its markup with any certainty
// (a font looked up, a grid of spanned cells, a run of marks on one letter), so it is measured:
// the page is built into a document, laid out at the editor's width and drawn once in a worker
// thread, and handed to the window's thread only when that took at most kDeadlineMs of the
// worker's processor time (the machine may be busy with other work), and no paragraph of it
// more than kMaxParagraphMs. The editor lays it out again there, in steps of the event loop
// (a paragraph is one step), at about the cost measured: glyphs are made with each thread's own
// fonts. A page that takes longer is tried again in a smaller form; the last form, its plain
// text cut shorter still, always serves.
//
// A shortened form that keeps less of the page's text than the plain form is passed over for it.
//
// Each page has a worker of its own, so a page's fonts stay in its worker's font cache and end
// with it. A worker whose page nobody waits for any more (the editor gave up on it, or loaded
// another) stops at its next step, or once the one step it is in ends. Only one such worker is
// left running alone at a time: while it runs, no other is left. At the
// program's usual end (ProgramEnd.h) the process ends with the worker; should the application
// object be destroyed first, that waits for the worker's current step.

#include "platform/page/PageResources.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QTextOption>
#include <functional>
#include <memory>

namespace platform {

// What a page is built and laid out with.
struct EditorPageRequest {
    QString html;            // the page as read, before any bound
    QFont font;              // the document's default font
    QTextOption option;      // the document's default text option
    qreal width = 0;         // the editor's width for the text
    PageResources resources; // the page's files; a "cid:" resolver that any thread may call
};

// The forms a page is tried in, in order.
enum class EditorPageForm {
    Bounded, // as the first, generous filter bounds it (BoundedPage.h, boundedPageToEdit)
    Reduced, // cut at a small share of that filter's allowance
    Plain,   // its plain text, cut short (plainPageToEdit)
    Scant,   // its plain text cut shorter still, for text that costs much to lay out
};

// A document that loads its pictures through a function of the caller's, kept as it loads them,
// so a document laid out in one thread shows them in another without loading them again.
class EditorDocument : public QTextDocument {
public:
    using Loader = std::function<QVariant(int type, const QUrl& name)>;
    explicit EditorDocument(Loader loader) : loader_(std::move(loader)) {}
    void setLoader(Loader loader) { loader_ = std::move(loader); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    Loader loader_;
};

// Builds `request` in `form` and lays it out in the calling thread, then drops that layout: it
// holds glyphs of the thread's own fonts. The document may then move to any thread. Stops
// early, with a null result, once `giveUp()` says so (it is asked between steps of the layout).
// `shortened` says whether the page lost anything. A null result as well, with `costly`, for a
// paragraph that took over kMaxParagraphMs (in any form but the last), and for a shortened form
// before the plain one with fewer letters and digits than `leastLetters()`.
std::unique_ptr<EditorDocument> laidOutPage(const EditorPageRequest& request, EditorPageForm form,
                                            const std::function<bool()>& giveUp, bool& shortened,
                                            bool& costly,
                                            const std::function<qsizetype()>& leastLetters = {});
// The letters and digits the plain form of `html` keeps.
qsizetype plainFormLetters(const QString& html);

class EditorPageLayout : public QObject {
    Q_OBJECT
public:
    // Processor time of the worker's own for one form of a page, and for one paragraph of it.
    static constexpr qint64 kDeadlineMs = 500;
    static constexpr qint64 kMaxParagraphMs = 100;
    // Processor time of the worker's own after which a worker still at a page's first form is
    // left alone, and the time on the clock after which it is in any case: far above what any
    // busy machine takes for an ordinary page.
    static constexpr qint64 kGiveUpMs = 2000;
    static constexpr qint64 kGiveUpBackstopMs = 60000;

    using QObject::QObject;
    ~EditorPageLayout() override;

    // Starts laying out `request`; a page started before and not yet delivered is given up.
    // `done` runs on this object's thread, from its event loop, with the document (which then
    // belongs to this thread and to the caller) and whether the page was shortened.
    using Done = std::function<void(std::unique_ptr<EditorDocument> document, bool shortened)>;
    void start(EditorPageRequest request, Done done);
    // Gives up the page started last, if it is not delivered yet.
    void cancel();

    // Waits for every worker still running to end (for tests and the application's end).
    static void waitForWorkers();

private:
    struct Job;
    using Hand = std::function<void(std::unique_ptr<EditorDocument>, bool shortened)>;
    static void runJob(Job& job, const EditorPageRequest& request, const Hand& hand);
    void startJob(EditorPageForm first);
    void watchSlowPage(const std::shared_ptr<Job>& job);
    void deliver(const std::shared_ptr<Job>& job, EditorDocument* document, bool shortened);

    std::shared_ptr<Job> current_;
    EditorPageRequest request_;
    Done done_;
};

} // namespace platform
