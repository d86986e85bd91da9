#pragma once
// RAII over the few GMime objects the reader holds, and the library's one-time set-up.

// Qt's "signals" keyword would rename a field of GLib's headers: include GMime only through here.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>

namespace platform::mime {

// Initialises GMime once per process (safe to call from anywhere, any number of times).
void ensureGMime();

// The parser options every read uses: loose RFC compliance, and 8-bit header text read as UTF-8
// when valid, else Windows-1252. Owned by the process; never freed.
GMimeParserOptions* parserOptions();

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};

// An owned reference to a GObject (GMimeStream, GMimeParser, GMimeMessage, ...).
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a new reference to an object someone else owns.
template <class T>
GObjectPtr<T> addRef(T* object) {
    if (object) g_object_ref(object);
    return GObjectPtr<T>(object);
}

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
// A string GMime hands over with g_free as its release.
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

} // namespace platform::mime
