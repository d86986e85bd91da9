#pragma once
// The message previews' page view (contract in BrowserView.h), on the page engine of
// PageEngine.h. The contract stays synchronous for its callers: the page is read, parsed as a
// PreparedPage, changed and written out by the view's worker (PagePreparer.h), which gives the
// view the page's text and pictures' sources with the parsed page; what callers change (the
// pictures' sources, the block put at the body's start) is recorded and applied in the worker,
// and the engine is handed the finished bytes once the notifications have run, through the
// program's own scheme, which serves that page (UTF-8) and the pictures the page may show
// and nothing else:
// those the program pointed it at with setImageSource() (the message's own parts; read as
// PageResources.h allows) and its "cid:" pictures that the resolver turns into paths. Files the
// page names itself, by any form, are not served: a page comes from mail, and every message of an
// account shares a folder. The text read after insertAtBodyStart() holds the block
// at once. Links are not followed; nothing
// dropped on the view is opened.
//
// The engine is started only once the view is on screen or asked to print. From a navigation on,
// the view shows an empty pane until the new page is drawn or the notice takes its place, so
// nothing of the last page stays under a new selection. A page is drawn once the engine has
// parsed it and laid it out, and shown (showing() == Page) once its pictures have loaded too. A
// page not drawn when its renderer has spent its budget of CPU time on it (budgetFor(), which
// grows with the page's size), or within kGiveUpAfter on the clock, or whose renderer ends, is
// dropped with its renderer and the view shows a short notice in its place; a page once drawn is
// never taken away by either bound. Only the renderer's work for the page handed over counts:
// while another page of the view still lives in the same renderer, that renderer's time is not
// this page's. A new page never waits for a renderer still busy with the last one: that renderer
// is dropped.

#include "platform/page/BrowserView.h"
#include "platform/page/PagePreparer.h"
#include "platform/page/PageResources.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <memory>

class QPrinter;
class QStackedWidget;
class QTextBrowser;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace platform {

class WebPageView : public BrowserView {
    Q_OBJECT
public:
    // The renderer's CPU time a page may take to be drawn: kShowWithin, and kShowWithinPerMegabyte
    // more for each megabyte of the page as handed over, since a long letter costs its renderer
    // more in proportion. Counted as work, a busy machine that gives the renderer little of a CPU
    // does not drop an ordinary page.
    static constexpr std::chrono::milliseconds kShowWithin{10000};
    static constexpr std::chrono::milliseconds kShowWithinPerMegabyte{5000};
    // The clock's bound, far above what an ordinary page takes on any busy machine: where the
    // renderer shares its CPUs with many processes that only compute, it may get a few percent
    // of one, and an ordinary page of a few seconds' work then takes minutes.
    static constexpr std::chrono::milliseconds kGiveUpAfter{600000};
    // The most of a page file that is shown; what lies beyond is left out, with a note.
    static constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;

    // What the view shows: Loading from a navigation or a change of the page until the engine
    // shows the page as it now is, or the notice in its place.
    enum class Showing { Nothing, Loading, Page, Notice };
    // Why the notice shows.
    enum class NoticeCause {
        None,
        EngineCannotStart,
        LoadFailed,
        RendererEnded,
        OverBudget,
        Clock
    };

    // The view's widget is made a child of `parent` (a window of its own when null). The view
    // is a QObject child of `parent` as well, so the window owns both.
    explicit WebPageView(QWidget* parent = nullptr);
    ~WebPageView() override;

    // The widget, for the window's layout. Null once its parent window has deleted it.
    QWidget* widget() const;

    void navigate(const QString& address) override;
    QString locationUrl() const override { return location_; }
    void setSilent(bool silent) override { silent_ = silent; }
    bool silent() const override { return silent_; }
    QString bodyText() const override;
    void insertAtBodyStart(const QString& html) override;
    int imageCount() const override;
    QString imageSource(int index) const override;
    void setImageSource(int index, const QString& source) override;
    void setCidResolver(CidResolver resolver) override;
    void print() override;
    bool isVisible() const override;
    void setVisible(bool visible) override;

    Showing showing() const { return showing_; }
    // The engine's page now shown or loading; null while there is none.
    QWebEnginePage* enginePage() const;
    // The text of the notice shown in place of a page, empty while none is.
    QString noticeText() const;

    NoticeCause noticeCause() const {
        return showing_ == Showing::Notice ? cause_ : NoticeCause::None;
    }

    // The renderer's CPU time a page of `pageBytes` may take to be drawn.
    std::chrono::milliseconds budgetFor(qint64 pageBytes) const;
    // Sets the budget's parts (kShowWithin and kShowWithinPerMegabyte unless set): for a test
    // that must see a renderer spend it soon.
    void setBudget(std::chrono::milliseconds floor, std::chrono::milliseconds perMegabyte);

    // The note that ends a page cut at kMaxPageBytes.
    static QString cutNote();

signals:
    // showing() changed.
    void showingChanged(Showing now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Page;
    class Scheme;

    void pageChanged();
    void queueShow();
    void showInEngine();
    void handOver(quint64 push, PagePreparer::Written written);
    void watchRenderer();
    void watchRendererFrom(qint64 pid);
    bool rendererHoldsAnotherPage(qint64 pid) const;
    void askWhetherDrawn();
    void drawn();
    void settle();
    void startEngine();
    void newEnginePage();
    void dropEnginePage();
    void loaded(bool ok);
    void showNotice(const QString& why, NoticeCause cause);
    void cover(bool on);
    void setShowing(Showing now);
    // The reply for `url` of the program's scheme; empty bytes refuse it.
    QByteArray serve(const QUrl& url, QString* mimeType);
    void printOn(std::shared_ptr<QPrinter> printer);

    QPointer<QStackedWidget> stack_;
    QTextBrowser* notice_ = nullptr;
    // What shows, laid over the rest, from a navigation until the page or the notice.
    QWidget* blank_ = nullptr;
    QWebEngineProfile* profile_ = nullptr;
    QPointer<QWebEngineView> engineView_;
    QPointer<Page> enginePage_;
    QList<QPointer<QWebEngineView>> dropped_; // views with their pages, on their way out
    Showing showing_ = Showing::Nothing;
    NoticeCause cause_ = NoticeCause::None;

    QString location_;
    QString pagePath_; // the file shown, empty for none
    bool silent_ = false;
    PagePreparer::Facts facts_;
    std::vector<PagePreparer::Change> changes_; // not yet handed to the worker
    std::unique_ptr<PagePreparer> preparer_;
    PageResources resources_;
    quint64 navigation_ = 0;
    // A hand-over of the page to the engine: each has addresses of its own (starting with
    // pushPrefix_), so the scheme serves only what the engine should be showing.
    quint64 push_ = 0;
    QString pushPrefix_;
    QByteArray pushedBytes_;
    QSet<QString> servable_; // the pictures' names the hand-over made addresses for
    bool pushPending_ = false;
    bool pushQueued_ = false;
    bool drawn_ = false;    // the engine drew the last page handed over
    bool loadDone_ = false; // and loaded all it asked for
    bool settled_ = false;  // both: the engine shows that page and is free
    // Questions to the renderer whether the page is drawn: asked, answered (one at a time).
    quint64 asked_ = 0;
    quint64 answered_ = 0;
    // The page handed over and not yet drawn: its renderer's CPU time when this page's work
    // started to count, the budget, and the clock.
    QTimer watch_;
    qint64 watchedPid_ = 0;
    std::chrono::milliseconds cpuAtHandOver_{0};
    std::chrono::milliseconds budget_{0};
    std::chrono::milliseconds budgetFloor_ = kShowWithin;
    std::chrono::milliseconds budgetPerMegabyte_ = kShowWithinPerMegabyte;
    QElapsedTimer sinceHandOver_;
    std::shared_ptr<QPrinter> printer_; // a print waiting for the page, or printing
};

} // namespace platform
