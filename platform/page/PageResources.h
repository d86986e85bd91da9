#pragma once
// What a shown page may load: the page view and the HTML editor ask this for every image and
// style sheet. A page comes from mail, so the names it asks for are untrusted: it gets only its
// own stored files, that is regular files inside its own folder (a path relative to that
// folder, or a full path or "file:" address that lies inside it), or "cid:" with a content id
// that the program's resolver turns into the path of one of the message's parts (wherever the
// message keeps it: a composed message's pictures may lie anywhere the user chose), each at most
// kMaxFileBytes long and together at most kMaxPageBytes. Everything else gets empty bytes: remote
// addresses, any file outside the folder however the name leads there ("../", links, full paths),
// devices, FIFOs, folders.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

namespace platform {

class PageResources {
public:
    // A picture of a message is rarely more than a few megabytes; what a page may load in all
    // keeps a page that names the same file under many spellings from filling the memory.
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxPageBytes = 32 * 1024 * 1024;

    using CidResolver = std::function<QString(const QString& contentId)>;

    // A new page, whose folder is `pageFolder`; empty when the page has none (it then loads
    // nothing). The page's allowance starts afresh.
    void startPage(const QString& pageFolder);
    void setCidResolver(CidResolver resolver) { resolver_ = std::move(resolver); }

    // The name a picture's source stands for, as bytesFor() takes it: a local path (full, or
    // relative to the page's folder) becomes a "file:" address, so "#", "?" and "%" in a file
    // name stay part of it; any other source is read as an address.
    QUrl nameOfSource(const QString& source) const;

    // The bytes for `name`, read through the file-system seam; empty when refused.
    QByteArray bytesFor(const QUrl& name);
    // What the rich-text engine is given for a resource of `type` (a QTextDocument resource
    // type): the bytes, and for an image the picture they hold, or a blank one when they are
    // refused or hold none. Given anything it cannot show, the engine would open the name as a
    // file of its own accord, past every check here.
    QVariant resourceFor(int type, const QUrl& name);

private:
    // The local path `name` stands for, before any check; empty for none.
    QString pathOf(const QUrl& name) const;

    QString folder_;    // as given, for relative names
    QString realRoot_;  // the folder with links resolved, ending in "/"
    qint64 served_ = 0; // bytes handed out for the current page
    // The files read for the current page, by their real paths: a page that names one file
    // many times, under one name or many, has it read once.
    QHash<QString, QByteArray> read_;
    CidResolver resolver_;
};

} // namespace platform
