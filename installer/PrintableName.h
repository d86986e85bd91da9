#pragma once
// A name from the archive as a message shows it.

#include <QString>

namespace installer {

// Control characters (C0 with NUL, DEL, C1) become \xNN and the bidirectional controls (U+061C,
// U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) \xNNNN, so the message stays whole, the name on
// its line, and neither the name nor the text after it is shown reordered; with `limit` (in
// characters), a longer name is cut there and "..." follows.
QString PrintableName(const QString& name, int limit = -1);

} // namespace installer
