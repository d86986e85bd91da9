/*
 * Retypes leaf parts whose Content-Type field is there but does not start with a type, "/" and a
 * subtype. The check walks the raw value with helpers that each return the offset where the next
 * one goes on, and it ignores whatever follows the subtype.
 */
#include "platform/mime/UnreadableTypes.h"

#include "platform/mime/BodyChoice.h"
#include "platform/mime/HeaderFields.h"

#include <cstring>

namespace platform::mime {

namespace {

bool isTokenByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // strchr would also match the NUL that ends its list, but the range test has already turned a
    // NUL away.
    return byte > ' ' && byte < 127 && !std::strchr("()<>@,;:\\\"/[]?=", c);
}

// Past the blanks, line breaks and comments at `from`.
qsizetype pastBlanksAndComments(QByteArrayView value, qsizetype from) {
    int depth = 0;
    for (; from < value.size(); ++from) {
        const char c = value[from];
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == '\\' && depth > 0) {
            ++from;
        } else if (depth == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            break;
        }
    }
    return from;
}

// Past the token at `from` and the blanks and comments after it; -1 when no token stands there.
qsizetype pastToken(QByteArrayView value, qsizetype from) {
    qsizetype end = from;
    while (end < value.size() && isTokenByte(value[end]))
        ++end;
    return end == from ? -1 : pastBlanksAndComments(value, end);
}

} // namespace

bool isReadableContentType(QByteArrayView value) {
    const qsizetype type = pastToken(value, pastBlanksAndComments(value, 0));
    // "text" gives 4, its own size, and "<html>" gives -1. A backslash that ends the value inside
    // a comment gives size + 1, hence >=.
    if (type < 0 || type >= value.size() || value[type] != '/') return false;
    return pastToken(value, pastBlanksAndComments(value, type + 1)) >= 0;
}

void readUnreadableTypesAsPlainText(GMimeObject* root) {
    for (GMimeObject* leaf : leafParts(root)) {
        GMimeHeaderList* list = GMIME_IS_PART(leaf) ? g_mime_object_get_header_list(leaf) : nullptr;
        // A part with no Content-Type field stays as parsed.
        if (!list || !g_mime_header_list_contains(list, "Content-Type") ||
            isReadableContentType(rawHeader(leaf, "Content-Type")))
            continue;
        GObjectPtr<GMimeContentType> plain(g_mime_content_type_new("text", "plain"));
        g_mime_object_set_content_type(leaf, plain.get());
    }
}

} // namespace platform::mime
