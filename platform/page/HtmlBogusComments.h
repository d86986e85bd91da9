#pragma once
// Markup declarations that a browser reads as comments and the page-to-text parser would show as
// text: "<!" that opens neither a comment ("<!--") nor a doctype, up to the next ">" — mail
// editors write "<![if !supportLists]>" and "<![endif]>" around list numbers and images.

#include <QString>

namespace platform {

// The page without those declarations. Comments, tags (quoted attribute values included) and the
// text of <script> and <style> are passed over unchanged, as the parser reads them.
QString withoutBogusComments(const QString& html);

} // namespace platform
