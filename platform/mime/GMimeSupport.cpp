#include "platform/mime/GMimeSupport.h"

namespace platform::mime {

GMimeParserOptions* parserOptions() {
    static GMimeParserOptions* const options = [] {
        ensureGMime();
        GMimeParserOptions* created = g_mime_parser_options_new();
        g_mime_parser_options_set_address_compliance_mode(created, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_parameter_compliance_mode(created, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_rfc2047_compliance_mode(created, GMIME_RFC_COMPLIANCE_LOOSE);
        const char* fallback[] = {"UTF-8", "windows-1252", nullptr};
        g_mime_parser_options_set_fallback_charsets(created, fallback);
        return created;
    }();
    return options;
}

} // namespace platform::mime
