#pragma once
// Pages of received mail for the preview's tests: long letters of ordinary text, a letter the
// renderer lays out for minutes, and a picture to put in them.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <functional>
#include <ostream>

namespace testing_support {

// Paragraphs of plain Cyrillic text, about `bytes` long in UTF-8, ending in "The last line".
inline QByteArray cyrillicLetter(qint64 bytes) {
    const QByteArray paragraph = "<p>Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                 "В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!</p>\r\n";
    const QByteArray end = "<p>The last line</p>";
    return paragraph.repeated(int((bytes - end.size()) / paragraph.size())) + end;
}

// One letter followed by `marks` combining marks: the renderer lays it out for minutes.
inline QByteArray markedLetter(int marks) {
    return "<p>a" + QByteArray("\xCC\x81").repeated(marks) + "</p>";
}

// A page of a table of cases, named after what it holds.
struct NamedPage {
    const char* name;
    std::function<QByteArray()> html;
    friend void PrintTo(const NamedPage& page, std::ostream* out) { *out << page.name; }
};

// A blue square of 12 by 12 pixels, as PNG.
inline QByteArray bluePicturePng() {
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace testing_support
