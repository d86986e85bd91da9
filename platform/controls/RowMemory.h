#pragma once
// The memory of a list's rows: their items and text blocks, taken in turn from chunks the list
// owns. A chunk of 2 MB may be mapped as one huge page, one page fault where 4 KB pages cost
// 512: a list of 100,000 rows would otherwise spend about as long faulting in its fresh memory
// as filling it. The first chunks are small, so a short list holds little.
//
// Space is not reused piece by piece: a chunk goes back once every piece taken from it is freed,
// and the one being filled starts over when it empties. That suits rows, which come and go in
// bulk (a fill, a clear, a deletion); a text changed in place leaves its old block behind until
// then. Not thread-safe: a list lives on the GUI thread.

#include <cstddef>
#include <vector>

namespace platform::controls {

class RowMemory {
public:
    RowMemory() = default;
    RowMemory(const RowMemory&) = delete;
    RowMemory& operator=(const RowMemory&) = delete;
    // Every piece must have been freed.
    ~RowMemory();

    // A piece of `bytes`, aligned to 8; nullptr when the piece is too big for a chunk (the caller
    // takes it from the heap).
    void* allocate(std::size_t bytes);
    // Frees a piece this memory gave.
    void free(void* piece);

private:
    struct Chunk;
    Chunk* newChunk(std::size_t bytes);
    Chunk* chunkOf(const void* piece) const;
    void release(Chunk* chunk);

    std::vector<Chunk*> chunks_; // by address
    Chunk* current_ = nullptr;   // the chunk pieces are taken from
    std::size_t nextSize_ = 0;   // the size of the next chunk
};

} // namespace platform::controls
