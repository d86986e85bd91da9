#include "platform/controls/RowMemory.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace platform::controls {

namespace {

constexpr std::size_t kFirstChunk = 16 * 1024;
constexpr std::size_t kLastSmallChunk = 512 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kAlign = 8;

std::size_t aligned(std::size_t bytes) {
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

} // namespace

struct RowMemory::Chunk {
    std::size_t size; // of the whole chunk, this header included
    std::size_t used; // bytes taken from its start, this header included
    std::size_t live; // pieces not freed yet

    char* begin() { return reinterpret_cast<char*>(this); }
    static std::size_t header() { return aligned(sizeof(Chunk)); }
};

RowMemory::~RowMemory() {
    for (Chunk* chunk : chunks_)
        munmap(chunk, chunk->size);
}

RowMemory::Chunk* RowMemory::newChunk(std::size_t bytes) {
    nextSize_ = std::max(nextSize_, kFirstChunk);
    const std::size_t size = nextSize_;
    if (bytes + Chunk::header() > size) return nullptr;
    void* memory = nullptr;
    if (size == kHugePage) {
        // Mapped at twice the size and trimmed, so the chunk starts on a huge-page boundary.
        void* wide =
            mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (wide == MAP_FAILED) return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(wide);
        const std::uintptr_t at = (start + size - 1) & ~(size - 1);
        if (at > start) munmap(wide, at - start);
        if (at + size < start + 2 * size)
            munmap(reinterpret_cast<void*>(at + size), start + 2 * size - at - size);
        memory = reinterpret_cast<void*>(at);
        madvise(memory, size, MADV_HUGEPAGE);
    } else {
        // Filled before the next is taken, so its pages are mapped in one call, not one fault each.
        memory = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) return nullptr;
        // Past half a megabyte, straight to huge pages: a long list then faults in few pages.
        nextSize_ = size * 2 > kLastSmallChunk ? kHugePage : size * 2;
    }
    Chunk* chunk = new (memory) Chunk{size, Chunk::header(), 0};
    chunks_.insert(std::upper_bound(chunks_.begin(), chunks_.end(), chunk), chunk);
    return chunk;
}

void* RowMemory::allocate(std::size_t bytes) {
    bytes = aligned(std::max<std::size_t>(bytes, 1));
    if (!current_ || current_->used + bytes > current_->size) {
        Chunk* chunk = newChunk(bytes);
        if (!chunk) return nullptr;
        if (current_ && current_->live == 0) release(current_);
        current_ = chunk;
    }
    void* piece = current_->begin() + current_->used;
    current_->used += bytes;
    ++current_->live;
    return piece;
}

RowMemory::Chunk* RowMemory::chunkOf(const void* piece) const {
    // The last chunk that starts at or before the piece.
    const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), piece,
                                        [](const void* p, const Chunk* c) { return p < c; });
    return *(after - 1);
}

void RowMemory::free(void* piece) {
    Chunk* chunk = chunkOf(piece);
    if (--chunk->live > 0) return;
    if (chunk == current_)
        chunk->used = Chunk::header();
    else
        release(chunk);
}

void RowMemory::release(Chunk* chunk) {
    chunks_.erase(std::find(chunks_.begin(), chunks_.end(), chunk));
    munmap(chunk, chunk->size);
}

} // namespace platform::controls
