#pragma once
// A window's file dialog: a title, a file type filter and the file name it proposes, which is
// the last one chosen until the window sets another. It asks through the dialogs service, so
// tests answer it with their dialogs double.

#include <QString>

namespace platform {

class Dialogs;

class FileDialog {
public:
    // `filter` as the windows give it: description and pattern pairs joined by "|", patterns
    // of one pair joined by ";" ("Text File (*.txt)|*.txt").
    explicit FileDialog(const QString& filter) : Filter(filter) {}

    QString DialogTitle;
    QString Filter;
    QString FileName;

    // The path chosen in a save or open dialog that offers FileName; an empty text when the user
    // cancels. A chosen path becomes FileName. The save dialog does not ask about replacing an
    // existing file: the caller does.
    QString ShowSave();
    QString ShowOpen();

private:
    using Picker = QString (Dialogs::*)(const QString&, const QString&, const QString&);
    QString show(Picker picker);
};

// `filter` in the form the dialogs service takes: "Description (*.a *.b)" joined by ";;".
QString dialogFilter(const QString& filter);

} // namespace platform
