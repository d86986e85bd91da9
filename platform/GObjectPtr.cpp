/*
 * Starts GMime once; threads racing on the first call wait for it.
 */
#include "platform/GObjectPtr.h"

#include <mutex>

namespace platform {

void ensureGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

} // namespace platform
