#pragma once
// The port a typed port text stands for.

#include <QString>

namespace mailboxes {

// The text of a port box made a port: its number read as ToNumber reads it (digits that other
// characters split run together), rounded; `fallback` when that is not a port from 1 to 65535.
QString NormalisePort(const QString& text, int fallback);

} // namespace mailboxes
