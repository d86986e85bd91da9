#include "platform/page/PagePreparer.h"
#include "platform/FileSystem.h"
#include "platform/HeapReuse.h"
#include "platform/page/LocalPage.h"
#include "platform/page/PageResources.h"
#include "platform/page/PreparedPage.h"

#include <QHash>
#include <QUrl>
#include <pthread.h>

namespace platform {

namespace {

// Past this many bytes a page's parsed form takes tens of megabytes in small blocks.
constexpr qint64 kHeavyPageBytes = 1024 * 1024;

// What the engine is given for a source the page wrote itself, other than a "cid:" one: a
// picture it holds as data stays; any other would be a request refused, each costing the program
// as much as a picture shown, and goes (empty).
QString keptForEngine(const QString& source) {
    return QUrl(source).scheme().compare(u"data", Qt::CaseInsensitive) == 0 ? source : QString();
}

PagePreparer::Facts factsOf(const PreparedPage& page, bool withText) {
    PagePreparer::Facts facts;
    if (withText) facts.bodyText = page.bodyText();
    for (int i = 0; i < page.imageCount(); ++i)
        facts.imageSources.append(page.imageSource(i));
    return facts;
}

} // namespace

PagePreparer::PagePreparer(qint64 maxBytes, QString cutNote)
    : maxBytes_(maxBytes), cutNote_(std::move(cutNote)), thread_([this] { work(); }) {
    pthread_setname_np(thread_.native_handle(), "page preparer");
}

PagePreparer::~PagePreparer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++page_; // what runs stops at its next step
        jobs_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void PagePreparer::enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool PagePreparer::superseded(quint64 page) const {
    std::lock_guard lock(mutex_);
    return page != page_;
}

void PagePreparer::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (!superseded(job.page)) job.run();
    }
    dropPage();
}

void PagePreparer::dropPage() {
    prepared_.reset();
    if (heavy_) giveBackFreedMemory();
    heavy_ = false;
}

void PagePreparer::prepare(const QString& path, std::function<void(Facts)> done) {
    quint64 page = 0;
    {
        std::lock_guard lock(mutex_);
        page = ++page_;
        jobs_.clear(); // all of them for older pages
    }
    // The files the caller's services give at the asking: a service swapped meanwhile (a test's
    // double going) is not reached from this thread.
    FileSystem& files = fileSystem();
    enqueue({page, [this, page, path, &files, done = std::move(done)] {
                 // The last page goes first: its callers have moved on.
                 dropPage();
                 QByteArray bytes;
                 bool cut = false;
                 bool stopped = false;
                 if (!path.isEmpty()) {
                     // A long file is read in many blocks: one superseded meanwhile keeps
                     // nothing more, and what it read goes at once.
                     files.readBlocks(path, [&](QByteArrayView block) {
                         if (stopped || (stopped = superseded(page))) {
                             bytes = QByteArray();
                             return;
                         }
                         const qint64 room = maxBytes_ - bytes.size();
                         if (block.size() > room) cut = true;
                         if (room > 0)
                             bytes.append(block.first(std::min<qint64>(room, block.size())));
                     });
                 }
                 heavy_ = bytes.size() > kHeavyPageBytes;
                 if (stopped || superseded(page)) return dropPage();
                 QString text = decodePage(bytes);
                 bytes = QByteArray();
                 if (cut) text += QStringLiteral("<p><b>") + cutNote_ + QStringLiteral("</b></p>");
                 prepared_ = std::make_unique<PreparedPage>(text);
                 text = QString();
                 // Dropped as the page held is, so its memory goes back to the system.
                 if (superseded(page)) return dropPage();
                 Facts facts = factsOf(*prepared_, true);
                 if (!superseded(page)) done(std::move(facts));
             }});
}

void PagePreparer::writeOut(std::vector<Change> changes, const QString& addressPrefix,
                            const QString& pageFolder, std::function<void(Written)> done) {
    quint64 page = 0;
    {
        std::lock_guard lock(mutex_);
        page = page_;
    }
    enqueue(
        {page, [this, page, changes = std::move(changes), addressPrefix, pageFolder,
                done = std::move(done)] {
             if (!prepared_) return;
             bool textChanged = false;
             for (const Change& change : changes) {
                 if (change.kind == Change::Kind::InsertAtBodyStart) {
                     prepared_->insertAtBodyStart(change.text);
                     textChanged = true;
                 } else {
                     prepared_->setImageSource(change.index, change.text);
                 }
             }
             PageResources names;
             names.startPage(pageFolder);
             // A page may name one picture many times: each source is made an address once.
             QHash<QString, QString> addresses;
             Written written;
             written.bytes = prepared_->forEngine([&](const QString& source, bool setAsPath) {
                 // A page comes from mail, so the files it names itself are none of its
                 // business: it may name another message's, or the mailbox's own. It shows
                 // the pictures the program pointed it at (its message's parts) and its
                 // "cid:" pictures as the resolver has them.
                 if (!setAsPath && QUrl(source).scheme().compare(u"cid", Qt::CaseInsensitive) != 0)
                     return keptForEngine(source);
                 QString& address = addresses[setAsPath ? u'\n' + source : source];
                 if (address.isEmpty()) {
                     const QString name =
                         setAsPath ? names.nameOfSource(source).toString(QUrl::FullyEncoded)
                                   : source;
                     written.servable.insert(name);
                     address = addressPrefix + QString::fromLatin1(QUrl::toPercentEncoding(name));
                 }
                 return address;
             });
             written.facts = factsOf(*prepared_, textChanged);
             written.textChanged = textChanged;
             if (!superseded(page)) done(std::move(written));
         }});
}

} // namespace platform
