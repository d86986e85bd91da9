#include "store/HtmlToText.h"

#include "core/Module1.h"
#include "platform/AtomicFile.h"
#include "platform/HtmlText.h"
#include "platform/Service.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"

template <>
store::PageToText& platform::defaultService<store::PageToText>() {
    static store::PageToText queue;
    return queue;
}

namespace store {

namespace {

// A text file is written whole and only when missing: once there it is never replaced, so a
// partly written one would be sent as it is.
void writeTextFileOnce(const QString& page, const QString& text) {
    const QString textFile = TextFileOfPage(page);
    if (!core::FileExists(textFile))
        platform::writeFileAtomic(textFile, platform::encodeLine(text));
}

const QString kCourierHead = QStringLiteral("<HTML><HEAD><TITLE></TITLE></HEAD><BODY bgcolor=white>"
                                            "<FONT FACE=Courier size=2>\r\n");

// The lines of a text as the Courier pages show them.
QString courierLines(const QString& text) {
    QString body = text.toHtmlEscaped();
    body.replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
    body.remove(u'\n');
    body.replace(QStringLiteral("\r"), QStringLiteral("<BR>\r\n"));
    return body;
}

} // namespace

QByteArray CourierPage(const QString& text) {
    return (kCourierHead + courierLines(text) + QStringLiteral("</FONT></BODY></HTML>\r\n"))
        .toUtf8();
}

QByteArray ReceivedTextPage(const QString& text) {
    return (kCourierHead + courierLines(text) + QStringLiteral("\r\n</PRE></BODY></HTML>\r\n"))
        .toUtf8();
}

void PageToText::convertPage(const QString& page, const QString& text) {
    if (page.size() <= 3 || text.isEmpty() || page == lastConverted_) return;
    writeTextFileOnce(page, text);
    platform::writeFileAtomic(page, CourierPage(text));
    lastConverted_ = page;
}

void PageToText::HTMLtoText(const QString& strHTMLFile, const QString& strHTMLBody) {
    if (strHTMLFile.size() <= 3 || strHTMLBody.isEmpty()) return;
    convertPage(strHTMLFile, strHTMLBody);
    ConvertNextQueuedHtml();
}

void PageToText::QueueHtmlToText(const QString& path) {
    queue_.append(path);
    ConvertNextQueuedHtml();
}

void PageToText::ConvertNextQueuedHtml() {
    if (converting_) return;
    while (!queue_.isEmpty()) {
        const QString page = queue_.first();
        if (!core::FileExists(page)) {
            queue_.removeFirst();
            continue;
        }
        converting_ = true;
        const std::optional<QString> text = platform::htmlTextConverter().pageText(page);
        if (text && !text->isEmpty())
            convertPage(page, *text);
        else if (text && page.size() > 3)
            writeTextFileOnce(page, QString()); // a page without text sends an empty text
        queue_.removeFirst();
        converting_ = false;
    }
}

PageToText& pageToText() {
    return platform::service<PageToText>();
}

} // namespace store
