#pragma once
// What an answer to the screening dialog's type prompt adds to a type list.

#include <QString>
#include <optional>

namespace options {

// The answer less its leading "*" and "." characters, behind "*." ("exe", ".exe" and "**..exe"
// all give "*.exe"); nothing else is trimmed, so a leading blank stays. nullopt when nothing is
// left ("", "*", "*.*", the untouched default "*.").
std::optional<QString> FileTypeEntry(const QString& answer);

} // namespace options
