#pragma once
// The sizes the size-limit dialog offers for forwarded attachments. The entries are written with
// "." as the decimal mark whatever the user's locale: the pickup reads the stored text as a number,
// and "1,5 mb" would not be 1.5 MB.

#include <QString>
#include <QStringList>

namespace options {

// The entry chosen when nothing else is: "2 mb".
inline constexpr int kDefaultSizeEntry = 20;

// The 37 entries: "10 kb" to "100 kb" in steps of 10, "200 kb" to "900 kb" in steps of 100,
// "1 mb" to "10 mb" in steps of 0.5 ("1.5 mb").
QStringList SizeLimitEntries();

} // namespace options
