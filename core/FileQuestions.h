#pragma once
// The questions and messages about a file the user chose, shared by the windows that export to
// or import from such a file.

#include <QString>

namespace core {

// Asks whether the existing file `path` may be replaced (Yes is the default). True for Yes.
bool AskOverwrite(const QString& path);
// Tells that `path` cannot be read and the command ends.
void TellCannotRead(const QString& path);
// Tells that nothing could be written to `path`.
void TellNotWritten(const QString& path);

} // namespace core
