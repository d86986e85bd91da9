#include "platform/HeapReuse.h"

#include <malloc.h>

namespace platform {

void keepFreedMemoryForReuse() {
    // Fixing the mapping threshold also stops the library from raising it after each freed
    // large block, which would let those blocks stay in the heap.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
}

void giveBackFreedMemory() {
    malloc_trim(0);
}

} // namespace platform
