/*
 * Checks the arena behind Table's storage through its public calls: where memory comes from, how
 * it is aligned, and how long the arena lives. The first test follows ownership, using a weak_ptr
 * to see when the last holder lets go. The second calls Allocate directly for spacing and refusal.
 * Both skip when Create returns null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "platform/table_arena.h"

namespace {

using platform::Table;
using platform::TableAllocator;
using platform::TableArena;

TEST(TableArenaTest, TablesOutliveTheirArenaHandleAndOverflowToTheHeap) {
    auto arena = TableArena::Create(std::size_t{4} << 20);
    if (!arena) GTEST_SKIP() << "no arena in this build (sanitizers check heap bounds)";
    std::weak_ptr<TableArena> watch = arena;

    Table<std::int16_t> first{TableAllocator<std::int16_t>(arena)};
    first.resize(1000);
    std::iota(first.begin(), first.end(), 0);
    EXPECT_TRUE(arena->Owns(first.data()));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first.data()) % 64, 0u);

    // A table larger than what is left comes from the heap and is freed there.
    Table<std::int16_t> big{TableAllocator<std::int16_t>(arena)};
    // 3 << 20 elements of two bytes need 6 MiB, more than the whole 4 MiB arena.
    big.resize(std::size_t{3} << 20);
    EXPECT_FALSE(arena->Owns(big.data()));
    big.back() = 7;

    // Moving a table moves its arena with it; the arena stays while any
    // table holds it.
    Table<std::int16_t> moved;
    moved = std::move(first);
    arena.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(moved[999], 999);
    moved = Table<std::int16_t>();
    // big must go too: its allocator was built from the same arena pointer, though its elements
    // lie on the heap.
    big = Table<std::int16_t>();
    EXPECT_TRUE(watch.expired());
}

TEST(TableArenaTest, HandsOutDisjointAlignedRoomUntilFull) {
    auto arena = TableArena::Create(std::size_t{2} << 20);
    if (!arena) GTEST_SKIP() << "no arena in this build (sanitizers check heap bounds)";
    auto* a = static_cast<std::uint8_t*>(arena->Allocate(100));
    auto* b = static_cast<std::uint8_t*>(arena->Allocate(100));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GE(b, a + 100);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 64, 0u);
    EXPECT_EQ(arena->Allocate(std::size_t{2} << 20), nullptr);
    // The largest size_t would wrap to a small number if anything were added to it, so this
    // request tests overflow as well as lack of room.
    EXPECT_EQ(arena->Allocate(static_cast<std::size_t>(-1)), nullptr);
}

}  // namespace
