#include "platform/page/WebPageView.h"
#include "platform/ProcessCpu.h"
#include "platform/page/LocalPage.h"
#include "platform/page/PageEngine.h"
#include "platform/page/PreparedPage.h"
#include "platform/page/PrintService.h"

#include <libxml/parser.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPrinter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWindow>
#include <memory>

namespace platform {

namespace {

// The pages of a view are all served from one host, so the engine may keep one renderer for
// them; the first part of the path tells which hand-over of a page a request belongs to.
const QString kHost = QStringLiteral("page");
// Where a page that names no file is served from; it may load nothing.
const QString kNoFile = QStringLiteral("/empty.htm");

// Asked of a page's renderer beside the page (its own scripts stay off): the address of the
// document it holds, and once that document is parsed, its height, which the renderer gives only
// once it has laid the page out; 0 while it parses.
const QString kDrawnQuestion =
    QStringLiteral("[location.href, document.readyState == 'loading' ? 0 : "
                   "(document.documentElement ? document.documentElement.scrollHeight : 0) + 1]");

// Properties of an engine view: its page is being printed; the view is no longer shown.
constexpr char kPrinting[] = "vantroPrinting";
constexpr char kRetired[] = "vantroRetired";

// A view no longer shown goes, with its page and renderer, once no print needs its page: the
// engine crashes when a print comes back to a page deleted under it.
void retire(QWebEngineView* view) {
    view->setProperty(kRetired, true);
    if (!view->property(kPrinting).toBool()) {
        view->deleteLater();
        return;
    }
    view->setParent(nullptr); // outlives the view's widgets, which may go first
}

// Marks `view` as printing until `finished` (a signal of the view or its page) reports.
template <typename Sender, typename Signal>
void keepUntilPrinted(QWebEngineView* view, Sender* sender, Signal finished) {
    view->setProperty(kPrinting, true);
    QObject::connect(
        sender, finished, view,
        [view] {
            view->setProperty(kPrinting, false);
            if (view->property(kRetired).toBool()) view->deleteLater();
        },
        Qt::SingleShotConnection);
}

} // namespace

// Only the page handed over is loaded, and jumps within it: no link, form or refresh takes the
// view anywhere else, and nothing opens in a frame. Once handed over, the page is never loaded
// anew either: a reload or a refresh of its own address would run again and again.
class WebPageView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    QUrl handedOver;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame) return false;
        // The view's own load() is the only typed navigation.
        if (type == NavigationTypeTyped) return url == handedOver;
        return type == NavigationTypeLinkClicked && url.hasFragment() &&
               url.adjusted(QUrl::RemoveFragment) == handedOver.adjusted(QUrl::RemoveFragment);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

class WebPageView::Scheme : public QWebEngineUrlSchemeHandler {
public:
    Scheme(WebPageView* view) : QWebEngineUrlSchemeHandler(view), view_(view) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        QString mimeType;
        const QByteArray bytes = view_ && job->requestMethod() == "GET"
                                     ? view_->serve(job->requestUrl(), &mimeType)
                                     : QByteArray();
        if (bytes.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto* reply = new QBuffer(job);
        reply->setData(bytes);
        reply->open(QIODevice::ReadOnly);
        job->reply(mimeType.toUtf8(), reply);
    }

private:
    QPointer<WebPageView> view_;
};

WebPageView::WebPageView(QWidget* parent)
    : BrowserView(parent), stack_(new QStackedWidget(parent)), notice_(new QTextBrowser),
      blank_(new QWidget(stack_)) {
    xmlInitParser(); // once on this thread, before pages are read on others
    preparer_ = std::make_unique<PagePreparer>(kMaxPageBytes, cutNote());
    watch_.setInterval(250);
    connect(&watch_, &QTimer::timeout, this, &WebPageView::watchRenderer);
    notice_->setOpenLinks(false);
    stack_->addWidget(notice_);
    // Laid over the stack, not a page of it: the engine's view under it stays shown, so the
    // frames it draws follow its page, and none of the last page is left to flash up when the
    // cover goes.
    blank_->setAutoFillBackground(true);
    blank_->setBackgroundRole(QPalette::Base);
    blank_->hide();
    stack_->installEventFilter(this);
}

WebPageView::~WebPageView() {
    preparer_.reset();
    // The pages go before their profile; a page still printing takes the profile with it, and
    // asks for nothing more of this view, whose scheme handler goes with it.
    if (profile_) profile_->removeAllUrlSchemeHandlers();
    dropEnginePage();
    QList<QWebEngineView*> printing;
    for (const QPointer<QWebEngineView>& dropped : std::as_const(dropped_)) {
        if (!dropped) continue;
        if (dropped->property(kPrinting).toBool())
            printing.append(dropped.data());
        else
            delete dropped.data();
    }
    delete stack_.data();
    if (printing.isEmpty()) {
        delete profile_;
        return;
    }
    auto left = std::make_shared<qsizetype>(printing.size());
    QWebEngineProfile* profile = profile_;
    for (QWebEngineView* view : std::as_const(printing)) {
        QObject::connect(view, &QObject::destroyed, profile, [left, profile] {
            if (--*left == 0) profile->deleteLater();
        });
    }
}

QWidget* WebPageView::widget() const {
    return stack_.data();
}

std::chrono::milliseconds WebPageView::budgetFor(qint64 pageBytes) const {
    return budgetFloor_ + budgetPerMegabyte_ * pageBytes / (1024 * 1024);
}

void WebPageView::setBudget(std::chrono::milliseconds floor,
                            std::chrono::milliseconds perMegabyte) {
    budgetFloor_ = floor;
    budgetPerMegabyte_ = perMegabyte;
}

QString WebPageView::cutNote() {
    return QStringLiteral("[The rest of this message is not shown: it is longer than %1 MB.]")
        .arg(kMaxPageBytes / (1024 * 1024));
}

void WebPageView::navigate(const QString& address) {
    const quint64 navigation = ++navigation_;
    cancelReports();
    // A print waiting for the last page goes with it: this page is not the one asked for.
    printer_.reset();
    location_ = address;
    const QString file = pageFileOf(address);
    pagePath_ = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    resources_.startPage(file.isEmpty() ? QString() : QFileInfo(file).absolutePath());
    setShowing(Showing::Loading);
    // Nothing of the last page stays on screen under the new selection.
    cover(true);
    changes_.clear();
    // The notifications follow once the worker has the page, so its text and pictures are in
    // place for their handlers.
    QPointer<WebPageView> self(this);
    preparer_->prepare(file, [self, navigation, address](PagePreparer::Facts facts) {
        QMetaObject::invokeMethod(
            qApp,
            [self, navigation, address, facts = std::move(facts)]() mutable {
                if (!self || navigation != self->navigation_) return;
                self->facts_ = std::move(facts);
                self->reportLater(address);
                // Queued after the notifications, so the engine gets the page as their
                // handlers left it.
                self->pageChanged();
            },
            Qt::QueuedConnection);
    });
}

QString WebPageView::bodyText() const {
    return facts_.bodyText;
}

void WebPageView::insertAtBodyStart(const QString& html) {
    changes_.push_back({PagePreparer::Change::Kind::InsertAtBodyStart, 0, html});
    // Callers read the text at once: the block's own text (a small fragment the program made)
    // goes before the page's now, and the worker's exact text takes its place at the hand-over.
    facts_.bodyText.prepend(PreparedPage(html).bodyText());
    setShowing(Showing::Loading);
    pageChanged();
}

int WebPageView::imageCount() const {
    return int(facts_.imageSources.size());
}

QString WebPageView::imageSource(int index) const {
    return facts_.imageSources.value(index);
}

void WebPageView::setImageSource(int index, const QString& source) {
    if (index < 0 || index >= imageCount()) return;
    facts_.imageSources[index] = source;
    changes_.push_back({PagePreparer::Change::Kind::SetImageSource, index, source});
    setShowing(Showing::Loading);
    pageChanged();
}

void WebPageView::setCidResolver(CidResolver resolver) {
    resources_.setCidResolver(std::move(resolver));
}

bool WebPageView::isVisible() const {
    return shownInItsWindow(stack_.data());
}

void WebPageView::setVisible(bool visible) {
    if (stack_) stack_->setVisible(visible);
}

QWebEnginePage* WebPageView::enginePage() const {
    return enginePage_.data();
}

QString WebPageView::noticeText() const {
    return showing_ == Showing::Notice ? notice_->toPlainText() : QString();
}

void WebPageView::cover(bool on) {
    if (!stack_) return;
    blank_->setGeometry(stack_->rect());
    blank_->setVisible(on);
    if (on) blank_->raise();
}

bool WebPageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == stack_ && event->type() == QEvent::Resize) blank_->setGeometry(stack_->rect());
    if (watched == stack_ && event->type() == QEvent::Show && pushPending_) pageChanged();
    return BrowserView::eventFilter(watched, event);
}

// The engine gets the page once the current event is done, however many changes it made.
void WebPageView::pageChanged() {
    pushPending_ = true;
    queueShow();
}

void WebPageView::queueShow() {
    if (pushQueued_) return;
    pushQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pushQueued_ = false;
            showInEngine();
        },
        Qt::QueuedConnection);
}

void WebPageView::showInEngine() {
    // Off screen the engine is not needed, nor started, until the view is shown or printed.
    if (!pushPending_ || !stack_ || (!stack_->isVisible() && !printer_)) return;
    if (!profile_) {
        // The engine starts once the window is on the screen, so the window comes up first, and
        // in an event of its own, apart from the page's hand-over.
        const QWindow* window = stack_->window()->windowHandle();
        if (window && !window->isExposed() && !printer_) {
            QTimer::singleShot(50, this, [this] { queueShow(); });
            return;
        }
        if (const QString why = pageEngineCannotStart(); !why.isEmpty()) {
            pushPending_ = false;
            showNotice(QStringLiteral("This message could not be shown: the page engine cannot "
                                      "start: %1.")
                           .arg(why),
                       NoticeCause::EngineCannotStart);
            return;
        }
        startEngine();
        queueShow();
        return;
    }
    pushPending_ = false;
    const quint64 push = ++push_;
    pushPrefix_ = QStringLiteral("/%1").arg(push);
    const QString prefix = QStringLiteral("%1://%2%3/?src=").arg(kPageScheme, kHost, pushPrefix_);
    QPointer<WebPageView> self(this);
    preparer_->writeOut(std::exchange(changes_, {}), prefix, QFileInfo(pagePath_).absolutePath(),
                        [self, push](PagePreparer::Written written) {
                            QMetaObject::invokeMethod(
                                qApp,
                                [self, push, written = std::move(written)]() mutable {
                                    if (self) self->handOver(push, std::move(written));
                                },
                                Qt::QueuedConnection);
                        });
}

// The worker wrote the page out as it is now: the engine gets it.
void WebPageView::handOver(quint64 push, PagePreparer::Written written) {
    if (push != push_ || !stack_) return;
    const QString textMeanwhile = facts_.bodyText;
    facts_ = std::move(written.facts);
    if (!written.textChanged) facts_.bodyText = textMeanwhile;
    // Sources set and blocks put in after this hand-over was asked for are the worker's next
    // change.
    for (const PagePreparer::Change& change : changes_) {
        if (written.textChanged && change.kind == PagePreparer::Change::Kind::InsertAtBodyStart)
            facts_.bodyText.prepend(PreparedPage(change.text).bodyText());
        if (change.kind == PagePreparer::Change::Kind::SetImageSource &&
            change.index < facts_.imageSources.size())
            facts_.imageSources[change.index] = change.text;
    }
    pushedBytes_ = std::move(written.bytes);
    servable_ = std::move(written.servable);
    // A renderer that has not finished the last page may be busy with it for long; a page being
    // printed stays the page it was asked on.
    if (!settled_ || !enginePage_ || engineView_->property(kPrinting).toBool()) {
        newEnginePage();
        cover(true); // over whatever the stack shows in place of the page dropped
    }
    drawn_ = loadDone_ = settled_ = false;
    budget_ = budgetFor(pushedBytes_.size());
    QUrl url;
    url.setScheme(QLatin1String(kPageScheme));
    url.setHost(kHost);
    url.setPath(pushPrefix_ + (pagePath_.isEmpty() ? kNoFile : pagePath_));
    enginePage_->handedOver = url;
    setShowing(Showing::Loading);
    enginePage_->load(url);
    watchRendererFrom(enginePage_->renderProcessPid());
    sinceHandOver_.start();
    watch_.start();
}

// The renderer may serve more than one page (or start only now, for this one): its work on the
// page handed over counts from now.
void WebPageView::watchRendererFrom(qint64 pid) {
    watchedPid_ = pid;
    cpuAtHandOver_ = processCpuTime(pid).value_or(std::chrono::milliseconds(0));
}

// Whether an earlier page of this view, given up or on its way out, still lives in renderer
// `pid`: what that renderer does meanwhile may be that page's work.
bool WebPageView::rendererHoldsAnotherPage(qint64 pid) const {
    for (const QPointer<QWebEngineView>& dropped : dropped_) {
        if (dropped && dropped->page() && dropped->page()->renderProcessPid() == pid) return true;
    }
    return false;
}

// A page not drawn once its renderer has spent its budget of CPU time on it, or kGiveUpAfter on
// the clock, gives way to the notice; a page drawn and still loading its pictures counts as
// shown at that bound.
void WebPageView::watchRenderer() {
    if (showing_ != Showing::Loading || !enginePage_ || settled_) {
        watch_.stop();
        return;
    }
    const bool overClock = sinceHandOver_.hasExpired(kGiveUpAfter.count());
    if (drawn_) {
        if (overClock) settle();
        return;
    }
    const qint64 pid = enginePage_->renderProcessPid();
    if (pid != watchedPid_) watchRendererFrom(pid);
    const auto cpu = processCpuTime(pid);
    // Counted from when no other page of the view is left in the renderer.
    if (cpu && rendererHoldsAnotherPage(pid)) cpuAtHandOver_ = *cpu;
    const bool overBudget = cpu && *cpu - cpuAtHandOver_ >= budget_;
    if (!overBudget && !overClock) {
        askWhetherDrawn();
        return;
    }
    watch_.stop();
    dropEnginePage();
    showNotice(QStringLiteral("This message could not be shown: its page took too long to "
                              "lay out."),
               overBudget ? NoticeCause::OverBudget : NoticeCause::Clock);
}

// One question at a time: a renderer busy laying the page out answers only once it is done.
void WebPageView::askWhetherDrawn() {
    if (!enginePage_ || drawn_ || asked_ != answered_) return;
    const quint64 asked = ++asked_;
    const quint64 push = push_;
    QPointer<WebPageView> self(this);
    enginePage_->runJavaScript(
        kDrawnQuestion, QWebEngineScript::ApplicationWorld,
        [self, asked, push](const QVariant& answer) {
            if (!self || asked != self->asked_) return;
            self->answered_ = asked;
            const QVariantList parts = answer.toList();
            // The document the renderer held may still be the one before this page.
            const bool thisPage =
                push == self->push_ && parts.size() == 2 &&
                QUrl(parts[0].toString()).path().startsWith(self->pushPrefix_ + u'/');
            if (thisPage && parts[1].toLongLong() > 0) self->drawn();
        });
}

// The page is parsed and laid out: it is on screen from now on, whatever its renderer does.
void WebPageView::drawn() {
    if (drawn_ || !engineView_ || showing_ != Showing::Loading) return;
    drawn_ = true;
    stack_->setCurrentWidget(engineView_);
    cover(false);
    if (loadDone_) settle();
}

void WebPageView::settle() {
    settled_ = true;
    watch_.stop();
    setShowing(Showing::Page);
    if (printer_) printOn(printer_);
}

void WebPageView::startEngine() {
    if (profile_) return;
    profile_ = newPageProfile(nullptr);
    profile_->installUrlSchemeHandler(kPageScheme, new Scheme(this));
}

void WebPageView::newEnginePage() {
    dropEnginePage();
    engineView_ = new QWebEngineView(stack_);
    engineView_->setAcceptDrops(false);
    enginePage_ = new Page(profile_, engineView_);
    engineView_->setPage(enginePage_);
    engineView_->setContextMenuPolicy(Qt::ActionsContextMenu);
    engineView_->addAction(enginePage_->action(QWebEnginePage::Copy));
    engineView_->addAction(enginePage_->action(QWebEnginePage::SelectAll));
    connect(enginePage_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                // A load given up for the next one reports too: only the last one counts.
                if (!info.url().path().startsWith(pushPrefix_ + u'/')) return;
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) loaded(true);
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) loaded(false);
            });
    connect(enginePage_, &QWebEnginePage::renderProcessPidChanged, this, [this](qint64 pid) {
        if (showing_ == Showing::Loading && !settled_) watchRendererFrom(pid);
    });
    connect(enginePage_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        dropEnginePage();
        showNotice(QStringLiteral("This message could not be shown: the page engine stopped "
                                  "while showing it."),
                   NoticeCause::RendererEnded);
    });
    stack_->addWidget(engineView_);
}

void WebPageView::dropEnginePage() {
    drawn_ = loadDone_ = settled_ = false;
    answered_ = asked_; // the page asked goes
    if (!engineView_) return;
    disconnect(enginePage_, nullptr, this, nullptr);
    // Deleted from the event loop, for the page may be the one reporting right now; its
    // renderer ends with it.
    engineView_->hide();
    if (stack_) stack_->removeWidget(engineView_);
    retire(engineView_);
    dropped_.removeAll(nullptr);
    dropped_.append(engineView_);
    engineView_ = nullptr;
    enginePage_ = nullptr;
}

void WebPageView::loaded(bool ok) {
    if (!enginePage_ || settled_) return;
    if (!ok) {
        dropEnginePage();
        showNotice(QStringLiteral("This message could not be shown."), NoticeCause::LoadFailed);
        return;
    }
    loadDone_ = true;
    if (drawn_)
        settle();
    else
        askWhetherDrawn();
}

void WebPageView::showNotice(const QString& why, NoticeCause cause) {
    cause_ = cause;
    printer_.reset();
    notice_->setPlainText(why);
    stack_->setCurrentWidget(notice_);
    cover(false);
    setShowing(Showing::Notice);
}

void WebPageView::setShowing(Showing now) {
    if (showing_ == now) return;
    showing_ = now;
    emit showingChanged(now);
}

QByteArray WebPageView::serve(const QUrl& url, QString* mimeType) {
    QString path = url.path(QUrl::FullyDecoded);
    if (url.host() != kHost || !path.startsWith(pushPrefix_ + u'/')) return {};
    path.remove(0, pushPrefix_.size());
    if (!url.hasQuery() && path == (pagePath_.isEmpty() ? kNoFile : pagePath_)) {
        *mimeType = QStringLiteral("text/html; charset=utf-8");
        return pushedBytes_;
    }
    // Only the names the hand-over made addresses for: the page may write such an address
    // itself, naming any file.
    const QString source = QUrlQuery(url).queryItemValue(QStringLiteral("src"), QUrl::FullyDecoded);
    if (path != u'/' || !servable_.contains(source)) return {};
    const QUrl name(source, QUrl::StrictMode);
    const QByteArray bytes = resources_.bytesFor(name);
    *mimeType = QMimeDatabase().mimeTypeForFileNameAndData(name.fileName(), bytes).name();
    return bytes;
}

void WebPageView::print() {
    QString jobName = QFileInfo(pagePath_).fileName();
    QPointer<WebPageView> self(this);
    const quint64 navigation = navigation_;
    const PrintService::Job job{jobName, bodyText(),
                                [self, navigation](std::shared_ptr<QPrinter> printer) {
                                    // Another page since (a selection while the dialog was
                                    // open) is not the one asked for.
                                    if (!self || self->navigation_ != navigation) return false;
                                    self->printOn(std::move(printer));
                                    return true;
                                }};
    printService().print(job, true);
}

// The page is printed once the engine shows it; a page file goes straight to its file.
void WebPageView::printOn(std::shared_ptr<QPrinter> printer) {
    printer_ = std::move(printer);
    // A page that could not be shown is not printed either.
    if (showing_ == Showing::Notice && !pushPending_) {
        printer_.reset();
        return;
    }
    if (!settled_ || !enginePage_) {
        showInEngine(); // when the page is still to be handed over; else it is on its way
        return;
    }
    const std::shared_ptr<QPrinter> printing = printer_;
    printer_.reset();
    if (printing->outputFormat() == QPrinter::PdfFormat && !printing->outputFileName().isEmpty()) {
        keepUntilPrinted(engineView_, enginePage_.data(), &QWebEnginePage::pdfPrintingFinished);
        enginePage_->printToPdf(printing->outputFileName(), printing->pageLayout(),
                                printing->pageRanges());
        return;
    }
    keepUntilPrinted(engineView_.data(), engineView_.data(), &QWebEngineView::printFinished);
    // The printer lives until the engine has put the page on it.
    connect(
        engineView_, &QWebEngineView::printFinished, engineView_, [printing](bool) {},
        Qt::SingleShotConnection);
    engineView_->print(printing.get());
}

} // namespace platform

#include "moc_WebPageView.cpp"
