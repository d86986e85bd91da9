#pragma once
// A name from the archive as a message shows it.

#include <QString>

namespace installer {

// Control characters (C0 with NUL, DEL, C1) become \xNN, so the message stays whole and the name
// on its line; with `limit` (in characters), a longer name is cut there and "..." follows.
QString PrintableName(const QString& name, int limit = -1);

} // namespace installer
