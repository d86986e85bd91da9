#pragma once
// What every read of the MIME reader shares: GMime (through platform/GObjectPtr.h) and the
// parser options.

#include "platform/GObjectPtr.h"

#include <memory>

namespace platform::mime {

// The parser options every read uses: loose RFC compliance, and 8-bit header text read as UTF-8
// when valid, else Windows-1252. Owned by the process; never freed.
GMimeParserOptions* parserOptions();

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
// A string GMime hands over with g_free as its release.
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

} // namespace platform::mime
