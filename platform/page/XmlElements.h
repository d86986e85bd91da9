#pragma once
// Small readers of the elements of a page parsed with libxml2's HTML parser, which keeps names
// as written: HTML names compare without regard to case.

#include <libxml/tree.h>

#include <QString>

namespace platform {

// Whether `node` is an element of the name `name` (in lower case).
bool isElementNamed(const xmlNode* node, const char* name);

// The value of the element's attribute `name`, empty when it has none.
QString attributeOf(const xmlNode* element, const char* name);

} // namespace platform
