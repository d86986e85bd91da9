#include "platform/EditorPageLayout.h"
#include "platform/BoundedPage.h"
#include "platform/HtmlCharFormats.h"
#include "platform/ProcessCpu.h"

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

namespace platform {

namespace {

// What of the first filter's allowance the reduced form keeps.
constexpr qint64 kReducedShare = 64;

// The height of the part of a page drawn to measure it, in pixels: a screen's.
constexpr int kSightHeight = 1200;

} // namespace

QVariant EditorDocument::loadResource(int type, const QUrl& name) {
    const QVariant resource = loader_ ? loader_(type, name) : QVariant();
    if (resource.isValid()) addResource(type, name, resource);
    return resource;
}

std::unique_ptr<EditorDocument> laidOutPage(const EditorPageRequest& request, EditorPageForm form,
                                            const std::function<bool()>& giveUp, bool& shortened) {
    const EditablePage page =
        form == EditorPageForm::Bounded ? boundedPageToEdit(request.html)
        : form == EditorPageForm::Reduced
            ? boundedPageToEdit(request.html, EditBounds::kMaxLayoutWork / kReducedShare)
            : plainPageToEdit(request.html);
    shortened = page.shortened;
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
    // Laid out block by block, so that a page given up on stops between two steps.
    document->setTextWidth(request.width);
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        if (giveUp()) return nullptr;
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

// Whether a worker is at work other than `except`.
bool otherWorkerBusy(QThread* except = nullptr) {
    Workers& all = workers();
    QMutexLocker lock(&all.mutex);
    return all.busy.size() > (all.busy.contains(except) ? 1 : 0);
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

// The processor time the calling thread has spent, in milliseconds: what a page costs, however
// busy the machine is with other work.
qint64 threadMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(threadCpuTime()).count();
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
};

void EditorPageLayout::runJob(Job& job, const EditorPageRequest& request, const Hand& hand) {
    warmUp(request);
    for (int form = job.form; form <= int(EditorPageForm::Plain); ++form) {
        job.form = form;
        const bool last = form == int(EditorPageForm::Plain);
        const qint64 start = threadMs();
        const auto late = [&] { return !last && threadMs() - start > kDeadlineMs; };
        const auto givenUp = [&] { return job.givenUp.load() || workers().closing.load(); };
        const auto giveUp = [&] { return givenUp() || late(); };
        bool shortened = false;
        std::unique_ptr<EditorDocument> document =
            laidOutPage(request, EditorPageForm(form), giveUp, shortened);
        if (givenUp()) return;
        if (!document || late()) continue;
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
    startJob(otherWorkerBusy() ? EditorPageForm::Plain : EditorPageForm::Bounded);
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
    // Long past the deadline and still at its first form, the worker is in a step it cannot
    // leave: it is left to finish alone and the page is tried in its plain form by another, as
    // long as no other worker is left alone.
    if (first == EditorPageForm::Bounded)
        QTimer::singleShot(kGiveUpMs, this, [this, job] { giveUpOnSlowPage(job); });
}

void EditorPageLayout::giveUpOnSlowPage(const std::shared_ptr<Job>& job) {
    if (job != current_ || job->form != int(EditorPageForm::Bounded)) return;
    {
        // A worker that has ended has its page on the way.
        Workers& all = workers();
        QMutexLocker lock(&all.mutex);
        if (!all.busy.contains(job->thread) || all.busy.size() > 1) return;
    }
    job->givenUp = true;
    startJob(EditorPageForm::Plain);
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
