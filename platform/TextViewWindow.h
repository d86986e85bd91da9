#pragma once
// The window of the program's own text viewer (the vantro-textview program): one text file,
// read only, lines broken at CR LF, a lone CR or LF.

#include <QPlainTextEdit>

namespace platform {

class TextViewWindow : public QPlainTextEdit {
public:
    explicit TextViewWindow(QWidget* parent = nullptr);
    // Shows the file's text (UTF-8, or Windows-1252 for bytes that are not) under its name.
    // False, with an empty window, when the file cannot be read.
    bool loadFile(const QString& path);
};

} // namespace platform
