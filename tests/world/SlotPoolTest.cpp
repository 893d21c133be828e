#include "world/SlotPool.h"

#include "world/BlockAir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Taken {
    void* room;
    std::size_t bytes;
};

// Rooms of every size a block could have, and a few larger, each filled with its own pattern
// whole: rooms that overlap, or that lie outside their slab, spoil a pattern (or trip the
// sanitizer on the slab).
TEST(SlotPoolTest, RoomsOfEverySizeAreAlignedSeparateAndSizedAsTheirSlot) {
    SlotPool pool;
    std::vector<Taken> taken;
    for (int round = 0; round < 3; ++round)
        for (std::size_t bytes : {1, 7, 8, 9, 16, 24, 25, 40, 100, 512, 513, 4000, 70000})
            for (int i = 0; i < 300; ++i)
                taken.push_back({pool.Take(bytes), bytes});
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(taken[i].room);
        EXPECT_EQ(address % (taken[i].bytes % 16 == 0 ? 16 : 8), 0u);
        EXPECT_GE(SlotPool::RoomBytes(taken[i].room), taken[i].bytes);
        EXPECT_LT(SlotPool::RoomBytes(taken[i].room), taken[i].bytes + 17);
        std::memset(taken[i].room, static_cast<int>(i % 251), taken[i].bytes);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(taken[i].room);
        ASSERT_TRUE(std::all_of(bytes, bytes + taken[i].bytes,
                                [&](unsigned char b) { return b == i % 251; }))
            << "room " << i << " of " << taken[i].bytes << " bytes";
    }
    for (const Taken& room : taken)
        pool.Give(room.room, room.bytes);
}

std::uintptr_t SlabOf(const void* room) {
    return reinterpret_cast<std::uintptr_t>(room) & ~(SlotPool::kSlabBytes - 1);
}

// A size no other test (and no block) takes, so that what pools left behind is this test's.
constexpr std::size_t kOwnSize = 456;

TEST(SlotPoolTest, FreedRoomServesTheNextObjectOfItsSizeAndOutlivesItsPool) {
    std::vector<void*> given;
    {
        SlotPool first;
        for (int i = 0; i < 5; ++i)
            given.push_back(first.Take(kOwnSize));
        void* again = first.Take(kOwnSize - 5); // the same slots
        first.Give(again, kOwnSize - 5);
        EXPECT_EQ(first.Take(kOwnSize), again);
        given.push_back(again);
        for (void* room : given)
            first.Give(room, kOwnSize);
    }
    // The pool that runs short takes the slots the one that went left behind, before any new
    // slab.
    SlotPool second;
    void* room = second.Take(kOwnSize);
    EXPECT_EQ(SlabOf(room), SlabOf(given.front()));
    second.Give(room, kOwnSize);
}

// Blocks are made and freed on any thread, and a block may be freed on another thread than the
// one that made it; the thread's pool goes with it and its slots stay usable.
TEST(SlotPoolTest, BlocksMadeOnOneThreadAreFreedOnAnother) {
    std::vector<Block*> made;
    std::thread maker([&] {
        for (int i = 0; i < 2000; ++i)
            made.push_back(new BlockAir());
    });
    maker.join();
    for (Block* block : made) {
        EXPECT_TRUE(dynamic_cast<BlockAir*>(block) != nullptr);
        delete block;
    }
    std::thread again([] {
        std::vector<std::unique_ptr<Block>> blocks;
        for (int i = 0; i < 2000; ++i)
            blocks.push_back(std::make_unique<BlockAir>());
    });
    again.join();
}

} // namespace
