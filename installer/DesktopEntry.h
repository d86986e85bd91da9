#pragma once
// The desktop's program for a kind of file, as its desktop entry describes it: the entry's
// Exec line read by the desktop-entry rules (escapes, quoting, field codes).

#include <QString>
#include <QStringList>

namespace installer {

struct DesktopEntry {
    QString exec; // the Exec value, its string escapes undone
    QString name; // the Name value (unlocalised)
};

// Reads Exec and Name of the [Desktop Entry] group of the file at `path`; false when the file
// cannot be read or has no Exec.
bool ReadDesktopEntry(const QString& path, DesktopEntry& entry);

// The program and its arguments that open `file` with the Exec line `exec`: quoted arguments
// unquoted, %f %F %u %U replaced by `file` (which is appended when the line has none of
// them), %% turned into %, every other field code dropped. Empty when the line names no
// program or its quotes do not close.
QStringList ExecArguments(const QString& exec, const QString& file);

} // namespace installer
