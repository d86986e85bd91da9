#pragma once
// The charset an HTML page names for itself, for a page whose part names none.

#include <QByteArray>

namespace platform::mime {

// The page's own label, found as a browser finds it before it has a charset: a byte-order mark
// first ("utf-8" or "utf-16"), else the first <meta charset="..."> or
// <meta http-equiv="Content-Type" content="...; charset=..."> within the first 1,024 bytes,
// comments skipped. A page that names UTF-16 in a tag is read as UTF-8 (its tag could not be
// read otherwise). Empty when the page names none.
QByteArray htmlPageCharset(const QByteArray& page);

} // namespace platform::mime
