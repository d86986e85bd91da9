#pragma once
// What every read of the MIME reader shares: GMime (through platform/GObjectPtr.h) and the
// parser options.

#include "platform/GObjectPtr.h"

#include <memory>

namespace platform::mime {

// The parser options every read uses: loose RFC compliance, and 8-bit header text read as UTF-8
// when valid, else Windows-1252. Owned by the process; never freed.
GMimeParserOptions* parserOptions();

// The furthest offset in the bytes parsed at which the parser, on this thread, met a line in a
// header that is no field (which it drops, reading on to the next blank line), since the last
// call; -1 when it met none.
gint64 takeFurthestLineThatIsNoField();

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
// A string GMime hands over with g_free as its release.
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

} // namespace platform::mime
