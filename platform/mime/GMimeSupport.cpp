/*
 * Builds the one set of parser options the reads share, whose warning callback notes, per thread,
 * how far into the bytes a header line that is no field was met.
 */
#include "platform/mime/GMimeSupport.h"

#include <algorithm>
#include <utility>

namespace platform::mime {

namespace {

thread_local gint64 furthestLineThatIsNoField = -1;

void noteWarning(gint64 offset, GMimeParserWarning warning, const gchar*, gpointer) {
    if (warning == GMIME_CRIT_INVALID_HEADER_NAME)
        furthestLineThatIsNoField = std::max(furthestLineThatIsNoField, offset);
}

} // namespace

gint64 takeFurthestLineThatIsNoField() {
    // Taking the mark resets it, so a mark left by an earlier parse on this thread must be taken
    // before the parse of interest starts.
    return std::exchange(furthestLineThatIsNoField, -1);
}

GMimeParserOptions* parserOptions() {
    // The initializer runs once, even when several threads race to the first call.
    static GMimeParserOptions* const options = [] {
        ensureGMime();
        GMimeParserOptions* created = g_mime_parser_options_new();
        g_mime_parser_options_set_address_compliance_mode(created, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_parameter_compliance_mode(created, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_rfc2047_compliance_mode(created, GMIME_RFC_COMPLIANCE_LOOSE);
        const char* fallback[] = {"UTF-8", "windows-1252", nullptr};
        g_mime_parser_options_set_fallback_charsets(created, fallback);
        g_mime_parser_options_set_warning_callback(created, noteWarning, nullptr);
        return created;
    }();
    return options;
}

} // namespace platform::mime
