#pragma once
// GMime for Qt code, and ownership of GLib objects (GMime streams, parts, messages): one
// reference, released with g_object_unref at the end of the scope.

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>

namespace platform {

struct GObjectUnref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Makes GMime ready for use (once per process; later calls do nothing).
void ensureGMime();

} // namespace platform
