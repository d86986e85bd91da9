/*
 * Reads a whole file through the file-system seam and shows its decoded text in a read-only,
 * unwrapped, fixed-width edit.
 */
#include "platform/TextViewWindow.h"
#include "platform/FileSystem.h"
#include "platform/ProgramTitle.h"
#include "platform/TextCodec.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace platform {

TextViewWindow::TextViewWindow(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    resize(800, 600);
}

bool TextViewWindow::loadFile(const QString& path) {
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + programTitle());
    const std::optional<QByteArray> bytes = fileSystem().readFile(path);
    QString text = bytes ? decodeText(*bytes) : QString();
    // CR LF goes first: were lone CRs replaced before it, "a\r\nb" would become "a\n\nb" and show
    // an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    setPlainText(text);
    return bytes.has_value();
}

} // namespace platform
