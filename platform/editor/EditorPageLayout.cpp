#include "platform/editor/EditorPageLayout.h"
#include "platform/editor/BoundedPage.h"
#include "platform/editor/HtmlCharFormats.h"
#include "platform/page/HtmlText.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QtMath>
#include <atomic>
#include <ctime>
#include <pthread.h>

namespace platform {

namespace {

// What of the first filter's allowance the reduced form keeps.
constexpr qint64 kReducedShare = 64;
// What of the plain form's text the scant form keeps.
constexpr qsizetype kScantShare = 16;

// The height of the part of a page drawn to measure it, in pixels: a screen's.
constexpr int kSightHeight = 1200;

// How often the window's thread looks at what a worker at a page's first form has spent.
constexpr int kWatchEveryMs = 100;

// The processor time a thread has spent, in milliseconds: what a page costs, however busy the
// machine is with other work. The calling thread's by default.
qint64 threadMs(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// The letters and digits of a document's text: what a form of a page keeps, for comparing
// forms (blanks and line ends differ between them).
qsizetype lettersOf(const QString& text) {
    qsizetype letters = 0;
    for (const QChar c : text)
        letters += c.isLetterOrNumber() ? 1 : 0;
    return letters;
}

} // namespace

QVariant EditorDocument::loadResource(int type, const QUrl& name) {
    const QVariant resource = loader_ ? loader_(type, name) : QVariant();
    if (resource.isValid()) addResource(type, name, resource);
    return resource;
}

namespace {

// The plain form of the page a worker is at, made once: what it keeps is asked before the form
// may be tried, and reading a large page costs. Each worker has a page of its own.
const EditablePage& plainFormOf(const QString& html) {
    thread_local QString of;
    thread_local EditablePage plain;
    if (of.isNull() || !of.isSharedWith(html)) {
        plain = plainPageToEdit(html);
        of = html;
    }
    return plain;
}

} // namespace

qsizetype plainFormLetters(const QString& html) {
    return lettersOf(htmlVisibleText(plainFormOf(html).html.toUtf8()));
}

namespace {

EditablePage pageIn(const QString& html, EditorPageForm form) {
    switch (form) {
    case EditorPageForm::Bounded:
        return boundedPageToEdit(html);
    case EditorPageForm::Reduced:
        return boundedPageToEdit(html, EditBounds::kMaxLayoutWork / kReducedShare);
    case EditorPageForm::Plain:
        return plainFormOf(html);
    case EditorPageForm::Scant:
        break;
    }
    return plainPageToEdit(html, EditBounds::kMaxPlainChars / kScantShare);
}

} // namespace

std::unique_ptr<EditorDocument> laidOutPage(const EditorPageRequest& request, EditorPageForm form,
                                            const std::function<bool()>& giveUp, bool& shortened,
                                            bool& costly,
                                            const std::function<qsizetype()>& leastLetters) {
    const EditablePage page = pageIn(request.html, form);
    shortened = page.shortened;
    costly = false;
    if (giveUp()) return nullptr;
    PageResources resources = request.resources;
    auto document =
        std::make_unique<EditorDocument>([resources](int type, const QUrl& name) mutable {
            return resources.resourceFor(type, name);
        });
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(request.font);
    document->setDefaultTextOption(request.option);
    document->setHtml(page.html);
    editing::sizesToPoints(*document);
    document->setUndoRedoEnabled(true);
    if (giveUp()) return nullptr;
    // A shortened form that keeps less than the plain form would is not worth its layout.
    if (shortened && form < EditorPageForm::Plain && leastLetters &&
        lettersOf(document->toPlainText()) < leastLetters())
        return nullptr;
    // Laid out block by block, so that a page given up on stops between two steps.
    // The window's thread lays a paragraph out in one step, again when a scroll bar comes, and
    // draws it: one that costs too much here would hold the window there. The layout's first
    // step, made with it, lays out the first few.
    const bool last = form == EditorPageForm::Scant;
    const auto tooCostly = [last](qint64 since) {
        return !last && threadMs() - since > EditorPageLayout::kMaxParagraphMs;
    };
    const qint64 firstStep = threadMs();
    document->setTextWidth(request.width);
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    costly = tooCostly(firstStep);
    if (costly || giveUp()) return nullptr;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qint64 before = threadMs();
        layout->blockBoundingRect(block);
        costly = tooCostly(before);
        if (costly || giveUp()) return nullptr;
    }
    layout->documentSize();
    // Drawn once as well: a line may cost far more to draw than to lay out.
    if (giveUp()) return nullptr;
    QImage sight(qMax(1, qCeil(request.width)), kSightHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sight);
    document->drawContents(&painter, QRectF(0, 0, sight.width(), sight.height()));
    painter.end();
    // The layout holds the glyphs of this thread's fonts, which end with the thread: it goes,
    // and the editor lays the page out anew with its own, in steps, at the cost measured here.
    document->setDocumentLayout(nullptr);
    return document;
}

namespace {

// The workers: those whose threads run, and of them those still at work on a page (at most the
// one whose page is waited for and one whose page nobody waits for any more).
struct Workers {
    QMutex mutex;
    QSet<QThread*> running;
    QSet<QThread*> busy;
    std::atomic<bool> closing{false}; // the application ends: every page is given up
};

Workers& workers() {
    static Workers all;
    return all;
}

// The calling worker is done with its page, before what it hands over can arrive.
void workDone() {
    Workers& all = workers();
    QMutexLocker lock(&all.mutex);
    all.busy.remove(QThread::currentThread());
}

void endOfApplication() {
    workers().closing = true;
    EditorPageLayout::waitForWorkers();
}

// A thread's first layout sets up its fonts: done before any page is measured.
void warmUp(const EditorPageRequest& request) {
    QTextDocument first;
    first.setDefaultFont(request.font);
    first.setPlainText(QStringLiteral("Vantro"));
    first.setTextWidth(request.width);
    first.size();
}

} // namespace

struct EditorPageLayout::Job {
    std::atomic<bool> givenUp{false};
    std::atomic<int> form{int(EditorPageForm::Bounded)};
    QThread* thread = nullptr;
    // The worker's processor-time clock, once it runs.
    std::atomic<bool> clockKnown{false};
    clockid_t clock{};
};

void EditorPageLayout::runJob(Job& job, const EditorPageRequest& request, const Hand& hand) {
    if (pthread_getcpuclockid(pthread_self(), &job.clock) == 0) job.clockKnown = true;
    warmUp(request);
    // What the deadline counts is the layout of a form, which the window's thread does again:
    // the clock starts once the form's markup is made (it is first asked then), and what the
    // plain form would keep is worked out outside it.
    qint64 start = -1;
    qint64 aside = 0;
    qsizetype plainLetters = -1;
    const auto leastLetters = [&] {
        const qint64 before = threadMs();
        if (plainLetters < 0) plainLetters = plainFormLetters(request.html);
        aside += threadMs() - before;
        return plainLetters;
    };
    for (int form = job.form; form <= int(EditorPageForm::Scant); ++form) {
        job.form = form;
        const bool last = form == int(EditorPageForm::Scant);
        start = -1;
        aside = 0;
        const auto late = [&] {
            const qint64 now = threadMs();
            if (start < 0) start = now;
            return !last && now - start - aside > kDeadlineMs;
        };
        const auto givenUp = [&] { return job.givenUp.load() || workers().closing.load(); };
        const auto giveUp = [&] { return givenUp() || late(); };
        bool shortened = false;
        bool costly = false;
        std::unique_ptr<EditorDocument> document =
            laidOutPage(request, EditorPageForm(form), giveUp, shortened, costly, leastLetters);
        if (givenUp()) return;
        if (late() || costly) continue;
        // Short of time it was not: it kept too little, and the plain form keeps more.
        if (!document) form = int(EditorPageForm::Plain) - 1;
        if (!document) continue;
        hand(std::move(document), shortened || form > int(EditorPageForm::Bounded));
        return;
    }
}

EditorPageLayout::~EditorPageLayout() {
    if (current_) current_->givenUp = true;
}

void EditorPageLayout::cancel() {
    if (current_) current_->givenUp = true;
    current_.reset();
    done_ = nullptr;
}

void EditorPageLayout::start(EditorPageRequest request, Done done) {
    cancel();
    request_ = std::move(request);
    done_ = std::move(done);
    startJob(EditorPageForm::Bounded);
}

void EditorPageLayout::startJob(EditorPageForm first) {
    static const bool cleanUpRegistered = (qAddPostRoutine(&endOfApplication), true);
    (void)cleanUpRegistered;
    auto job = std::make_shared<Job>();
    job->form = int(first);
    current_ = job;
    QThread* const home = thread();
    const QPointer<EditorPageLayout> self(this);
    const EditorPageRequest request = request_;
    job->thread = QThread::create([job, home, self, request] {
        runJob(*job, request,
               [home, self, job](std::unique_ptr<EditorDocument> document, bool shortened) {
                   document->moveToThread(home);
                   EditorDocument* handed = document.release();
                   workDone();
                   QMetaObject::invokeMethod(
                       QCoreApplication::instance(),
                       [self, job, handed, shortened] {
                           if (self)
                               self->deliver(job, handed, shortened);
                           else
                               delete handed;
                       },
                       Qt::QueuedConnection);
               });
        workDone();
    });
    {
        Workers& all = workers();
        QMutexLocker lock(&all.mutex);
        all.running.insert(job->thread);
        all.busy.insert(job->thread);
    }
    QThread* const worker = job->thread;
    connect(worker, &QThread::finished, worker, [worker] {
        Workers& all = workers();
        {
            QMutexLocker lock(&all.mutex);
            all.running.remove(worker);
        }
        worker->deleteLater();
    });
    worker->start();
    if (first == EditorPageForm::Bounded) watchSlowPage(job);
}

// Long past the deadline in its own processor time (or, as a backstop, on the clock) and still
// at its first form, the worker is in a step it cannot leave: it is left to finish alone and the
// page is tried in its plain form by another, as long as no other worker is left alone.
void EditorPageLayout::watchSlowPage(const std::shared_ptr<Job>& job) {
    auto* watch = new QTimer(this);
    QElapsedTimer clock;
    clock.start();
    connect(watch, &QTimer::timeout, this, [this, job, watch, clock] {
        const auto stop = [watch] {
            watch->stop();
            watch->deleteLater();
        };
        if (job != current_ || job->form != int(EditorPageForm::Bounded)) return stop();
        {
            // A worker that has ended has its page on the way.
            Workers& all = workers();
            QMutexLocker lock(&all.mutex);
            if (!all.busy.contains(job->thread)) return stop();
            if (all.busy.size() > 1) return;
            const qint64 spent = job->clockKnown ? threadMs(job->clock) : 0;
            if (spent <= kGiveUpMs && clock.elapsed() <= kGiveUpBackstopMs) return;
        }
        stop();
        job->givenUp = true;
        startJob(EditorPageForm::Plain);
    });
    watch->start(kWatchEveryMs);
}

void EditorPageLayout::deliver(const std::shared_ptr<Job>& job, EditorDocument* document,
                               bool shortened) {
    std::unique_ptr<EditorDocument> owned(document);
    if (job != current_ || !done_) return;
    current_.reset();
    const Done done = std::move(done_);
    done_ = nullptr;
    done(std::move(owned), shortened);
}

void EditorPageLayout::waitForWorkers() {
    for (;;) {
        QThread* worker = nullptr;
        {
            Workers& all = workers();
            QMutexLocker lock(&all.mutex);
            if (all.running.isEmpty()) return;
            worker = *all.running.begin();
            all.running.remove(worker);
        }
        worker->wait();
    }
}

} // namespace platform

#include "moc_EditorPageLayout.cpp"
