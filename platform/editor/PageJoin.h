#pragma once
// A page put together with what the user wrote before it was laid out, as markup: what a save
// keeps of a page still being laid out for the editor, whose parts are not one document yet.

#include <QString>

namespace platform {

// What the body of `html` holds: the markup between its <body> tag and its end, or all of it
// when it has no <body>.
QString bodyContentOf(const QString& html);

// `page` with `content` put first in its body (after its <head> when it has no <body>, else at
// its start).
QString withContentFirst(const QString& page, const QString& content);

} // namespace platform
