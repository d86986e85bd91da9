/*
 * Reads element names and attribute values from a libxml2 tree, giving values back as QString
 * copies so that callers have nothing to free.
 */
#include "platform/page/XmlElements.h"

namespace platform {

bool isElementNamed(const xmlNode* node, const char* name) {
    // Other nodes carry names too: libxml2 calls a text node "text", so the type is checked as
    // well.
    return node->type == XML_ELEMENT_NODE &&
           xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

QString attributeOf(const xmlNode* element, const char* name) {
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        if (xmlStrcasecmp(attribute->name, reinterpret_cast<const xmlChar*>(name)) != 0) continue;
        // The string is libxml2's allocation, freed below once copied; an attribute without a
        // value, as in <img alt>, reads as empty, like a missing one.
        xmlChar* value = xmlNodeListGetString(element->doc, attribute->children, 1);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return text;
    }
    return {};
}

} // namespace platform
