#pragma once
// Turns stored pages into plain text: the page's visible text becomes the message's text file
// (<Id>.txt, the body of a text-format send), and the page itself is rewritten as a plain
// Courier page of that text, which the preview then shows.
//
// Pages queued for conversion are converted one at a time, first in first out, by the hidden
// converter (platform/HtmlText.h). The conversion is synchronous: a queued page has its text
// file before QueueHtmlToText returns, so a text-format message queued by a pickup never goes
// out before its text exists. A page queued while another is being converted waits its turn;
// a page without text, or one that cannot be read, still ends its turn.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace store {

// The Courier page of a text: the text escaped for HTML, then two blanks as "&nbsp;&nbsp;",
// LF dropped and CR as "<BR>" and CR LF, between the fixed page head and tail.
QByteArray CourierPage(const QString& text);

// The page a received plain-text message is stored as: the head of the Courier page, the text's
// lines transformed as there, a line break, and the closing line "</PRE></BODY></HTML>".
QByteArray ReceivedTextPage(const QString& text);

class PageToText {
public:
    // Converts the page `strHTMLFile` with its text `strHTMLBody`: nothing when the path has
    // three characters or fewer, the text is empty, or the path is the one converted last.
    // Otherwise writes the text file beside the page (only when none exists) and the Courier
    // page over the page, remembers the path, then starts any page waiting in the queue.
    // A write that fails is passed over and the next step runs. Also called by the composer
    // with the text of its editor.
    void HTMLtoText(const QString& strHTMLFile, const QString& strHTMLBody);

    // Queues the page at `path` (a message's .htm file) and converts what is waiting.
    void QueueHtmlToText(const QString& path);

    // Converts the waiting pages in order, skipping paths whose file does not exist; does
    // nothing while a conversion is under way (a page queued during it is converted by the
    // running pass). Leaves the queue empty.
    void ConvertNextQueuedHtml();

    // Pages waiting, the first one being converted when bConverting() is true.
    const QStringList& HtmlToTextQueue() const { return queue_; }
    // True while the converter is reading a queued page.
    bool bConverting() const { return converting_; }

private:
    void convertPage(const QString& page, const QString& text);

    QStringList queue_;
    bool converting_ = false;
    QString lastConverted_;
};

// The program's one conversion queue (a platform service, so tests can install a fresh one).
PageToText& pageToText();

} // namespace store
