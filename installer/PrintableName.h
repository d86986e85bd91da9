#pragma once
// A name from the archive, or a text of the package, as a message, a list or standard error
// shows it; and a text of the package as a window's caption shows it.

#include <QString>

namespace installer {

// Control characters (C0 with NUL, DEL, C1 with U+0085), the line and paragraph separators
// (U+2028, U+2029) and the bidirectional controls (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069) become <U+XXXX>, so the message stays whole, the name on its line, neither the
// name nor the text after it is shown reordered, and the closing ">" ends every escape where
// the name goes on; with `limit` (in characters), a longer name is cut there and "..." follows.
QString PrintableName(const QString& name, int limit = -1);

// A caption is one line the title bar draws on its own: the text as written, without its
// control characters and line or paragraph separators.
QString CaptionText(const QString& text);

} // namespace installer
