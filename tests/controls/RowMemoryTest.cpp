#include "platform/controls/RowMemory.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using platform::controls::RowMemory;

namespace {

struct Piece {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

bool intact(const Piece& p) {
    for (std::size_t i = 0; i < p.size; ++i)
        if (p.at[i] != p.mark) return false;
    return true;
}

} // namespace

// Pieces of every size a row takes, across small chunks and huge ones, never overlap, stay
// aligned, and keep what was written in them while others come and go.
TEST(ListViewRowMemory, PiecesAreAlignedApartAndKeepTheirBytes) {
    RowMemory memory;
    std::vector<Piece> pieces;
    for (int i = 0; i < 40000; ++i) {
        const std::size_t size = 1 + std::size_t(i * 37 % 400);
        auto* at = static_cast<unsigned char*>(memory.allocate(size));
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % 8, 0u);
        const auto mark = static_cast<unsigned char>(i);
        std::memset(at, mark, size);
        pieces.push_back({at, size, mark});
    }
    // Every other piece freed: the rest must be untouched, and new pieces must not land on them.
    for (std::size_t i = 0; i < pieces.size(); i += 2)
        memory.free(pieces[i].at);
    for (int i = 0; i < 1000; ++i)
        std::memset(memory.allocate(64), 0xEE, 64);
    for (std::size_t i = 1; i < pieces.size(); i += 2)
        ASSERT_TRUE(intact(pieces[i])) << i;
    for (std::size_t i = 1; i < pieces.size(); i += 2)
        memory.free(pieces[i].at);
}

TEST(ListViewRowMemory, APieceTooBigForAChunkIsLeftToTheHeapAndEmptyChunksAreUsedAgain) {
    RowMemory memory;
    EXPECT_EQ(memory.allocate(4 * 1024 * 1024), nullptr);
    void* first = memory.allocate(100);
    ASSERT_NE(first, nullptr);
    memory.free(first);
    // The chunk being filled starts over once empty.
    EXPECT_EQ(memory.allocate(100), first);
}
