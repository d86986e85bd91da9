#pragma once
// The worker of one page view: reads a page file, parses it as a PreparedPage, applies what the
// view's callers changed in it and writes it out for the engine, all on a thread of its own, so
// nothing of a received page is done on the window's thread. The view keeps only the facts its
// callers read (the body's text, the pictures' sources) and the finished bytes.
//
// One page at a time: a new page supersedes what is queued and what is being prepared (that
// stops at its next step and its result is dropped), and the page prepared before it is freed
// first, so at most one parsed page is held beside the one being parsed. The results come back
// through the callbacks given, which run on the worker's thread: the caller takes them to its
// own.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class PreparedPage;

class PagePreparer {
public:
    // What the view's callers read of a page.
    struct Facts {
        QString bodyText;
        QStringList imageSources;
    };
    // A change to the page, recorded by the view and applied here before the page is written.
    struct Change {
        enum class Kind { InsertAtBodyStart, SetImageSource } kind;
        int index = 0; // of the picture, for SetImageSource
        QString text;  // the fragment, or the new source (a local path)
    };
    struct Written {
        Facts facts; // its body text only where textChanged
        bool textChanged = false;
        QByteArray bytes;
        // The names of the pictures the bytes were given addresses for: all the page may load.
        QSet<QString> servable;
    };

    // Pages are read up to `maxBytes`; a longer one ends with `cutNote` in bold.
    PagePreparer(qint64 maxBytes, QString cutNote);
    // Waits for the step under way, if any, to end.
    ~PagePreparer();
    PagePreparer(const PagePreparer&) = delete;
    PagePreparer& operator=(const PagePreparer&) = delete;

    // Prepares the page in file `path` (an empty path or an unreadable file: an empty page);
    // `done` gets its facts unless a newer page came meanwhile.
    void prepare(const QString& path, std::function<void(Facts)> done);

    // Applies `changes`, in order, to the page last prepared and writes it out in UTF-8, each
    // picture the program pointed the page at and each "cid:" picture made an address of the
    // engine's: `addressPrefix` followed by the percent-encoded name of the source (a source set
    // as a local path becomes a "file:" name under the page's folder `pageFolder`). Every other
    // source the page names itself stays as written, and is not served. `done` gets the bytes
    // and the facts as the changes left them, unless a newer page came meanwhile.
    void writeOut(std::vector<Change> changes, const QString& addressPrefix,
                  const QString& pageFolder, std::function<void(Written)> done);

private:
    struct Job {
        quint64 page; // the prepare() it belongs to
        std::function<void()> run;
    };
    void work();
    void enqueue(Job job);
    bool superseded(quint64 page) const;
    void dropPage();

    const qint64 maxBytes_;
    const QString cutNote_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    quint64 page_ = 0; // the newest prepare()
    bool stopping_ = false;
    // Only the worker touches these.
    std::unique_ptr<PreparedPage> prepared_;
    bool heavy_ = false; // the page held was long: memory to give back once it goes
    std::thread thread_;
};

} // namespace platform
