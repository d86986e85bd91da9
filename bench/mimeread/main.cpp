// Reads 5,000 messages of about 20 KB each from files, as a pickup reads its downloaded work
// files, and prints the time per message beside a reference run: GMime parsing the same files
// with nothing else done.
//   bench_mimeread [count]
#include "platform/GObjectPtr.h"
#include "platform/mime/MailMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Target size of a whole message in bytes. makeMessage divides it among the parts, so the finished
// sizes come out near it, not exactly on it.
constexpr int kTargetSize = 20 * 1024;

// Adds whole words until at least `size` bytes are there, so the result can run up to 10 bytes
// over: a nine-byte word with its space, then a line end, added when one byte was lacking. A size
// of zero or less gives an empty text.
QByteArray filler(QRandomGenerator& random, int size) {
    // The count must stay in step with the bounded(10) below. The accented words put bytes above
    // 127 into the text, which is why the parts that hold it declare utf-8.
    static const char* const words[] = {"account",  "invoice", "meeting", "schedule", "report",
                                        "delivery", "café",    "über",    "please",   "thanks"};
    QByteArray text;
    int column = 0;
    while (text.size() < size) {
        const QByteArray word = words[random.bounded(10)];
        text += word + ' ';
        column += word.size() + 1;
        // Counted in bytes, space included. A line breaks after the word that takes it past 66, so
        // full lines are 67 to 75 bytes long before their CRLF.
        if (column > 66) {
            text += "\r\n";
            column = 0;
        }
    }
    return text;
}

// Every line, the short last one too, ends in CRLF, so a caller can put a boundary straight after
// the result. Empty input gives no lines.
QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// Ends with the blank line that closes the header block, so the body must follow directly. For a
// multipart type, the boundary in `contentType` has to match the one the caller writes between its
// parts.
QByteArray headers(int n, const char* contentType) {
    return QByteArray("Received: from mx.example.org by pop.example.net;\r\n"
                      "\tMon, 4 Mar 2024 10:00:00 +0100\r\n"
                      "From: =?utf-8?Q?Andr=C3=A9?= Berg <andre@example.org>\r\n"
                      "To: Bob <bob@example.net>, carol@example.net\r\n"
                      "Cc: \"Team\" <team@example.com>\r\n"
                      "Subject: =?utf-8?B?UmVwb3J0IMO8YmVy?= number ") +
           QByteArray::number(n) +
           "\r\nDate: Mon, 4 Mar 2024 10:00:00 +0100\r\n"
           "Message-ID: <" +
           QByteArray::number(n) +
           "@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: " + contentType + "\r\n\r\n";
}

// Four kinds in turn: plain text, text and HTML, with a binary attachment, HTML with an image.
QByteArray makeMessage(int n, QRandomGenerator& random) {
    switch (n % 4) {
    case 0:
        return headers(n, "text/plain; charset=utf-8") + filler(random, kTargetSize - 600);
    case 1: {
        // The same text goes into both alternatives, hence half the target each, less 600 bytes
        // for headers and markup.
        const QByteArray text = filler(random, kTargetSize / 2 - 600);
        return headers(n, "multipart/alternative; boundary=\"a\"") +
               "--a\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + text +
               "\r\n--a\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body><p>" + text +
               "</p></body></html>\r\n--a--\r\n";
    }
    case 2: {
        // 10,240 random bytes become 13,656 base64 characters, or 14,016 bytes once split into 180
        // lines with CRLFs. With about 6,826 bytes of text that makes some 20.8 KB before headers.
        QByteArray binary(kTargetSize / 2, Qt::Uninitialized);
        for (char& byte : binary)
            byte = static_cast<char>(random.bounded(256));
        return headers(n, "multipart/mixed; boundary=\"m\"") +
               "--m\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
               filler(random, kTargetSize / 3) +
               "\r\n--m\r\nContent-Type: application/pdf; name=\"report.pdf\"\r\n"
               "Content-Disposition: attachment; filename=\"report.pdf\"\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n" +
               base64Lines(binary) + "--m--\r\n";
    }
    default: {
        QByteArray image(kTargetSize / 3, Qt::Uninitialized);
        for (char& byte : image)
            byte = static_cast<char>(random.bounded(256));
        // The image's Content-ID repeats the number used in the cid: link, which ties the two
        // together. The link's equals sign is written =3D because the part is quoted-printable.
        return headers(n, "multipart/related; boundary=\"r\"; type=\"text/html\"") +
               "--r\r\nContent-Type: text/html; charset=utf-8\r\n"
               "Content-Transfer-Encoding: quoted-printable\r\n\r\n<html><body><img src=3D\"cid:i" +
               QByteArray::number(n) + "\"><p>" + filler(random, kTargetSize / 2) +
               "</p></body></html>\r\n--r\r\nContent-Type: image/png\r\nContent-ID: <i" +
               QByteArray::number(n) + ">\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               base64Lines(image) + "--r--\r\n";
    }
    }
}

// Parses with GMime alone: the floor under the reader.
void gmimeOnly(const QString& path) {
    QFile file(path);
    // A file that can't be opened is passed over silently, yet still counts in the average.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray raw = file.readAll();
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.constData(), raw.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
    if (message) g_object_unref(message);
    g_object_unref(parser);
    g_object_unref(stream);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is no number gives 0 and is raised to 1, so the divisions by `count` below never
    // meet zero.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir data;
    QTemporaryDir work;
    // The fixed seed gives the same messages on every run, and a larger count only adds to the end
    // of the same series.
    QRandomGenerator random(2024);
    QStringList paths;
    qint64 bytes = 0;
    for (int n = 0; n < count; ++n) {
        const QByteArray message = makeMessage(n, random);
        const QString path = data.filePath(QStringLiteral("m%1.eml").arg(n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        bytes += message.size();
        paths << path;
    }

    // Called before the timer starts, so its cost falls in neither run.
    platform::ensureGMime();
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : paths)
        gmimeOnly(path);
    const qint64 referenceNs = timer.nsecsElapsed();

    qint64 attachments = 0;
    qint64 bodyChars = 0;
    timer.restart();
    for (const QString& path : paths) {
        const auto message = platform::mime::readMailMessageFile(path, work.path());
        // A message that yields no result is missing from both totals, but its time stays in the
        // average.
        if (!message) continue;
        attachments += message->Attachments.size();
        bodyChars += message->BodyText.size();
    }
    const qint64 readerNs = timer.nsecsElapsed();

    std::printf("messages: %d, average size %lld bytes, %lld attachments, %lld body characters\n",
                count, bytes / count, attachments, bodyChars);
    // Nanoseconds to microseconds per message: 1,000,000,000 ns over 5,000 messages prints as
    // 200.0 us and 1.000 s.
    std::printf("%-34s %10.1f us/message %8.3f s total\n", "reference: GMime parse only",
                referenceNs / 1e3 / count, referenceNs / 1e9);
    std::printf("%-34s %10.1f us/message %8.3f s total\n", "readMailMessageFile",
                readerNs / 1e3 / count, readerNs / 1e9);
    return 0;
}
