#include "platform/WebPageView.h"
#include "platform/FileSystem.h"
#include "platform/LocalPage.h"
#include "platform/PageEngine.h"
#include "platform/PrintService.h"

#include <libxml/parser.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPrinter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWindow>
#include <memory>
#include <thread>

namespace platform {

namespace {

// The pages of a view are all served from one host, so the engine may keep one renderer for
// them; the first part of the path tells which hand-over of a page a request belongs to.
const QString kHost = QStringLiteral("page");
// Where a page that names no file is served from; it may load nothing.
const QString kNoFile = QStringLiteral("/empty.htm");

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

// A page file's bytes, at most kMaxPageBytes of them, as text.
QString readPage(const QString& path) {
    if (path.isEmpty()) return {};
    QByteArray bytes;
    bool cut = false;
    fileSystem().readBlocks(path, [&](QByteArrayView block) {
        const qint64 room = WebPageView::kMaxPageBytes - bytes.size();
        if (block.size() > room) cut = true;
        if (room > 0) bytes.append(block.first(std::min<qint64>(room, block.size())));
    });
    QString text = decodePage(bytes);
    if (cut) text += QStringLiteral("<p><b>") + WebPageView::cutNote() + QStringLiteral("</b></p>");
    return text;
}

} // namespace

// Only the page handed over is loaded, and jumps within it: no link, form or refresh takes the
// view anywhere else, and nothing opens in a frame.
class WebPageView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    QUrl handedOver;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return isMainFrame && type != NavigationTypeFormSubmitted &&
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
    : BrowserView(parent), stack_(new QStackedWidget(parent)), notice_(new QTextBrowser) {
    xmlInitParser(); // once on this thread, before pages are read on others
    notice_->setOpenLinks(false);
    stack_->addWidget(notice_);
    stack_->installEventFilter(this);
}

WebPageView::~WebPageView() {
    // The pages go before their profile; a page still printing takes the profile with it.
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

QString WebPageView::cutNote() {
    return QStringLiteral("[The rest of this message is not shown: it is longer than %1 MB.]")
        .arg(kMaxPageBytes / (1024 * 1024));
}

void WebPageView::navigate(const QString& address) {
    const quint64 navigation = ++navigation_;
    cancelReports();
    location_ = address;
    const QString file = pageFileOf(address);
    pagePath_ = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    resources_.startPage(file.isEmpty() ? QString() : QFileInfo(file).absolutePath());
    setShowing(Showing::Loading);
    // A page of megabytes takes a while to read: not on the window's thread. The notifications
    // follow once it is read, so its text and pictures are in place for their handlers.
    QPointer<WebPageView> self(this);
    std::thread([self, navigation, address, file] {
        auto read = std::make_shared<PreparedPage>(readPage(file));
        QMetaObject::invokeMethod(
            qApp,
            [self, navigation, address, read] {
                if (!self || navigation != self->navigation_) return;
                self->page_ = std::move(*read);
                self->reportLater(address);
                // Queued after the notifications, so the engine gets the page as their
                // handlers left it.
                self->pageChanged();
            },
            Qt::QueuedConnection);
    }).detach();
}

QString WebPageView::bodyText() const {
    return page_.bodyText();
}

void WebPageView::insertAtBodyStart(const QString& html) {
    page_.insertAtBodyStart(html);
    setShowing(Showing::Loading);
    pageChanged();
}

int WebPageView::imageCount() const {
    return page_.imageCount();
}

QString WebPageView::imageSource(int index) const {
    return page_.imageSource(index);
}

void WebPageView::setImageSource(int index, const QString& source) {
    if (index < 0 || index >= page_.imageCount()) return;
    page_.setImageSource(index, source);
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

bool WebPageView::eventFilter(QObject* watched, QEvent* event) {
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
                           .arg(why));
            return;
        }
        startEngine();
        queueShow();
        return;
    }
    pushPending_ = false;
    // A renderer that has not finished the last page may be busy with it for long.
    if (!settled_ || !enginePage_) newEnginePage();
    settled_ = false;
    const quint64 push = ++push_;
    pushPrefix_ = QStringLiteral("/%1").arg(push);
    // A page may name one picture many times: each source is made an address once.
    const QString prefix = QStringLiteral("%1://%2%3/?src=").arg(kPageScheme, kHost, pushPrefix_);
    QHash<QString, QString> addresses;
    pushedBytes_ = page_.forEngine([&](const QString& source, bool setAsPath) {
        // A name relative to the page's folder is served as the engine resolves it.
        if (!setAsPath && !source.startsWith(u'/') && QUrl(source).scheme().isEmpty())
            return source;
        QString& address = addresses[setAsPath ? u'\n' + source : source];
        if (address.isEmpty()) {
            const QString name =
                setAsPath ? resources_.nameOfSource(source).toString(QUrl::FullyEncoded) : source;
            address = prefix + QString::fromLatin1(QUrl::toPercentEncoding(name));
        }
        return address;
    });
    QUrl url;
    url.setScheme(QLatin1String(kPageScheme));
    url.setHost(kHost);
    url.setPath(pushPrefix_ + (pagePath_.isEmpty() ? kNoFile : pagePath_));
    enginePage_->handedOver = url;
    setShowing(Showing::Loading);
    enginePage_->load(url);
    QTimer::singleShot(kShowWithin, enginePage_.data(), [this, push] {
        if (push != push_ || showing_ != Showing::Loading) return;
        dropEnginePage();
        showNotice(QStringLiteral("This message could not be shown: its page took too long to "
                                  "lay out."));
    });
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
    connect(enginePage_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        dropEnginePage();
        showNotice(QStringLiteral("This message could not be shown: the page engine stopped "
                                  "while showing it."));
    });
    stack_->addWidget(engineView_);
}

void WebPageView::dropEnginePage() {
    settled_ = false;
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
    const quint64 push = push_;
    if (!ok) {
        dropEnginePage();
        showNotice(QStringLiteral("This message could not be shown."));
        return;
    }
    // The page's text comes back once the renderer has laid the page out.
    QPointer<WebPageView> self(this);
    enginePage_->toPlainText([self, push](const QString&) {
        if (!self || push != self->push_ || self->settled_ || !self->engineView_) return;
        self->settled_ = true;
        self->stack_->setCurrentWidget(self->engineView_);
        self->setShowing(Showing::Page);
        if (self->printer_) self->printOn(self->printer_);
    });
}

void WebPageView::showNotice(const QString& why) {
    printer_.reset();
    notice_->setPlainText(why);
    stack_->setCurrentWidget(notice_);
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
        *mimeType = QStringLiteral("text/html");
        return pushedBytes_;
    }
    QUrl name = QUrl::fromLocalFile(path);
    if (path == u'/' && url.hasQuery())
        name = QUrl(QUrlQuery(url).queryItemValue(QStringLiteral("src"), QUrl::FullyDecoded),
                    QUrl::StrictMode);
    const QByteArray bytes = resources_.bytesFor(name);
    *mimeType = QMimeDatabase().mimeTypeForFileNameAndData(name.fileName(), bytes).name();
    return bytes;
}

void WebPageView::print() {
    QString jobName = QFileInfo(pagePath_).fileName();
    QPointer<WebPageView> self(this);
    const PrintService::Job job{jobName, bodyText(), [self](std::shared_ptr<QPrinter> printer) {
                                    if (!self) return false;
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
