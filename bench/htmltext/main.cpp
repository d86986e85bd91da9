// Converts 1,000 typical HTML mails to text and prints the time per page: once for the text
// extraction alone, once for the whole queued conversion (read the page, write the text file
// and the Courier page, each flushed to the disk).

#include "platform/page/HtmlText.h"
#include "store/HtmlToText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The list's length sets the range of each draw in words(), so adding or removing an entry changes
// the generated mails, and timings from before and after no longer compare.
const char* const kWords[] = {"meeting", "report",  "quarter", "please", "thanks", "attached",
                              "review",  "project", "budget",  "team",   "update", "schedule",
                              "client",  "offer",   "invoice", "today",  "week",   "question"};

// Takes one draw from `rng` per word and puts single spaces between words, none at either end. A
// count of 0 gives an empty array and draws nothing.
QByteArray words(QRandomGenerator& rng, int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += kWords[rng.bounded(int(std::size(kWords)))];
    }
    return out;
}

// A word-processor style message: head with styles, classed paragraphs, a signature and the
// quoted message it answers.
QByteArray officeMail(QRandomGenerator& rng) {
    // The style rule is wrapped in a QByteArray so that it can be repeated: 12 copies give the
    // head a block of markup that holds no message text.
    QByteArray html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=utf-8\"><style>" +
                      QByteArray("p.MsoNormal, li.MsoNormal, div.MsoNormal{margin:0cm;"
                                 "font-size:11.0pt;font-family:\"Calibri\",sans-serif}\r\n")
                          .repeated(12) +
                      "</style></head><body lang=EN-GB>"
                      "<div class=WordSection1>";
    // The bound is drawn once, in the loop's initialiser; in the condition it would be drawn anew
    // each round. 4 + bounded(10) gives 4 to 13 paragraphs, each of 20 to 79 words.
    for (int p = 0, n = 4 + rng.bounded(10); p < n; ++p)
        html +=
            "<p class=MsoNormal>" + words(rng, 20 + rng.bounded(60)) + "<o:p>&nbsp;</o:p></p>\r\n";
    html += "<p class=MsoNormal>Kind regards,<br>Jo&euml;l M&uuml;ller<br>+44 20 7946 0000"
            "</p><div style='border:none;border-top:solid #E1E1E1 1.0pt'><p><b>From:</b> "
            "Ann &lt;ann@example.test&gt;<br><b>Sent:</b> Monday<br><b>Subject:</b> "
            "Re: " +
            words(rng, 4) + "</p></div><blockquote>";
    // The quoted part is 2 to 5 paragraphs of 30 to 69 words.
    for (int p = 0, n = 2 + rng.bounded(4); p < n; ++p)
        html += "<p>" + words(rng, 30 + rng.bounded(40)) + "</p>";
    return html + "</blockquote></div></body></html>";
}

// A newsletter: a hidden preheader, nested layout tables, images with alt text, a list.
QByteArray newsletter(QRandomGenerator& rng) {
    QByteArray html = "<!DOCTYPE html><html><head><title>News</title><style>td{padding:0}"
                      "</style></head><body><span style=\"display:none\">" +
                      words(rng, 12) +
                      "</span><table width=600 align=center><tr><td><img src=\"logo.png\" "
                      "alt=\"Company logo\"></td></tr>";
    // Gives 8 to 17 rows, each a table inside a cell of the outer one, with an image, a heading, a
    // 40-word paragraph and a link numbered by its row.
    for (int r = 0, n = 8 + rng.bounded(10); r < n; ++r) {
        html += "<tr><td style=\"padding:12px 24px;background-color:#ffffff;font-family:Arial,"
                "Helvetica,sans-serif;font-size:14px;line-height:20px;color:#333333\"><table "
                "role=\"presentation\" cellpadding=0 cellspacing=0 border=0><tr><td valign=top "
                "style=\"padding-right:12px\"><img src=\"https://example.test/img/p.jpg\" "
                "width=120 height=90 style=\"display:block;border:0\" alt=\"" +
                words(rng, 2) +
                "\"></td><td style=\"font-family:Arial,sans-serif\"><h2 "
                "style=\"margin:0 0 8px 0;font-size:18px\">" +
                words(rng, 5) + "</h2><p style=\"margin:0\">" + words(rng, 40) +
                " &mdash; <a href=\"https://example.test/" + QByteArray::number(r) +
                "\">Read more &raquo;</a></p></td></tr></table></td></tr>";
    }
    // The list sits in a row of its own, with 3 to 7 items of 8 words. That row stays open until
    // the closing tags in the return below.
    html += "<tr><td><ul>";
    for (int i = 0, n = 3 + rng.bounded(5); i < n; ++i)
        html += "<li>" + words(rng, 8) + "</li>";
    return html + "</ul><p style=\"font-size:10px\">&copy; 2024 Example &amp; Co. "
                  "<a href=\"#\">Unsubscribe</a></p></td></tr></table>"
                  "<script>track()</script></body></html>";
}

// A short message from a web mailer: divs and line breaks.
QByteArray shortMail(QRandomGenerator& rng) {
    // This is a bare fragment with no html, head or body tag, unlike the other two kinds. Its 2 to
    // 9 lines of 5 to 19 words are each followed by a div that holds nothing but a line break.
    QByteArray html = "<div dir=\"ltr\">";
    for (int i = 0, n = 2 + rng.bounded(8); i < n; ++i)
        html += "<div>" + words(rng, 5 + rng.bounded(15)) + "</div><div><br></div>";
    return html + "<div>-- <br>Sam</div></div>";
}

QList<QByteArray> typicalMails(int count) {
    // The fixed seed makes repeated runs of one build work on the same mails. One generator serves
    // all three builders, so a change in how many draws one of them makes also alters the mails
    // after it.
    QRandomGenerator rng(20240307);
    QList<QByteArray> mails;
    for (int i = 0; i < count; ++i) {
        // The kinds take turns, so 1,000 mails are 334 office mails, 333 newsletters and 333 short
        // ones.
        switch (i % 3) {
        case 0:
            mails.append(officeMail(rng));
            break;
        case 1:
            mails.append(newsletter(rng));
            break;
        default:
            mails.append(shortMail(rng));
            break;
        }
    }
    return mails;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr int kPages = 1000;
    const QList<QByteArray> mails = typicalMails(kPages);
    // The total serves only the average size printed at the end, and is added up before the clock
    // starts.
    qint64 bytes = 0;
    for (const QByteArray& m : mails)
        bytes += m.size();

    // The mails are already built at this point, so the first figure holds the extraction and not
    // the making of its input.
    QElapsedTimer timer;
    timer.start();
    // The sum is printed at the end, which puts the result of each extraction to use.
    qint64 chars = 0;
    for (const QByteArray& m : mails)
        chars += platform::htmlVisibleText(m).size();
    // Nanoseconds over 1e6 are milliseconds for the whole set; the division by kPages comes at the
    // print, so 250 ms in all shows as 0.250 ms per page.
    const double extractMs = timer.nsecsElapsed() / 1e6;

    // The folder and all in it go when `dir` is destroyed, on the early returns too.
    QTemporaryDir dir;
    QStringList pages;
    for (int i = 0; i < kPages; ++i) {
        const QString path = dir.filePath(QStringLiteral("m%1.htm").arg(i));
        QFile f(path);
        // A write that takes fewer bytes than the mail has also ends the run. `f` is destroyed at
        // the end of each round, which flushes and closes the page before the conversion is given
        // its path.
        if (!f.open(QIODevice::WriteOnly) || f.write(mails[i]) != mails[i].size()) return 1;
        pages.append(path);
    }
    store::PageToText queue;
    // Restarting here keeps the writing of the input pages out of the second figure.
    timer.restart();
    for (const QString& page : pages)
        queue.QueueHtmlToText(page);
    const double queuedMs = timer.nsecsElapsed() / 1e6;
    // The check runs after the time is taken, so its 1,000 lookups are not counted. It expects
    // m7.txt beside m7.htm, and one missing text file ends the run with exit code 1 before any
    // figure is printed.
    for (int i = 0; i < kPages; ++i) {
        if (!QFile::exists(dir.filePath(QStringLiteral("m%1.txt").arg(i)))) return 1;
    }

    std::printf("htmltext: %d pages, %.1f KB average, %lld characters of text in all\n", kPages,
                bytes / 1024.0 / kPages, static_cast<long long>(chars));
    std::printf("text extraction:   %.3f ms per page (%.0f ms in all)\n", extractMs / kPages,
                extractMs);
    std::printf("queued conversion: %.3f ms per page (%.0f ms in all; text file and Courier "
                "page written and flushed)\n",
                queuedMs / kPages, queuedMs);
    return 0;
}
