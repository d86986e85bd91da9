#pragma once
// The sizes the size-limit dialog offers for forwarded attachments, and how a stored choice
// finds its entry. The entries are written with "." as the decimal mark whatever the user's
// locale: the pickup reads the stored text as a number, and "1,5 mb" would not be 1.5 MB.

#include <QString>
#include <QStringList>

namespace options {

// The entry chosen when nothing else is: "2 mb".
inline constexpr int kDefaultSizeEntry = 20;

// The 37 entries: "10 kb" to "100 kb" in steps of 10, "200 kb" to "900 kb" in steps of 100,
// "1 mb" to "10 mb" in steps of 0.5 ("1.5 mb").
QStringList SizeLimitEntries();

// The entry text of a stored choice (unescaped): a choice saved with a decimal comma ("1,5 mb")
// reads as its "." form; any other text is returned as it is.
QString SizeEntryOf(const QString& stored);

} // namespace options
