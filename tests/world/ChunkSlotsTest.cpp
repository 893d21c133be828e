#include "world/ChunkSlots.h"

#include "WorldFixture.h"
#include "blocks/CubeBlocks.h"
#include "world/BlockAir.h"
#include "world/SharedBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using RuVoxel::Chunk;

constexpr std::size_t kLayer = 100;
using Slots = ChunkSlots<kLayer>;

std::vector<const Block*> Snapshot(const Slots& slots) {
    std::vector<const Block*> blocks;
    for (const BlockRef& block : slots)
        blocks.push_back(block.get());
    return blocks;
}

// Layers as generation and chunk files leave them. Packing keeps every slot's very block (not
// an equal one), takes what each form should, and a write after it changes that slot only.
TEST(ChunkSlotsTest, PackingKeepsEverySlotsOwnBlockInLessRoom) {
    const BlockRef stone = SharedBlock<BlockGravel>(), air = SharedBlock<BlockAir>();
    std::vector<BlockRef> kinds;
    for (int i = 0; i < 40; ++i)
        kinds.push_back(MakeRef<BlockSand>());
    struct Case {
        const char* name;
        std::function<BlockRef(std::size_t)> slot; // the block of slot i of the layer
        std::size_t packedBytes;                   // beyond the layer's own entry
    };
    const Case cases[] = {
        {"one shared kind", [&](std::size_t) { return stone; }, sizeof(BlockRef)},
        {"empty between filled layers", [](std::size_t) { return BlockRef(); }, sizeof(BlockRef)},
        {"ground with a cave and water",
         [&](std::size_t i) { return i % 7 == 0    ? air
                                     : i % 11 == 0 ? kinds[0]
                                                   : stone; },
         3 * sizeof(BlockRef) + kLayer},
        {"32 kinds", [&](std::size_t i) { return kinds[i % 32]; }, 32 * sizeof(BlockRef) + kLayer},
        {"33 kinds", [&](std::size_t i) { return kinds[i % 33]; }, kLayer * sizeof(BlockRef)},
        {"an object per slot", [](std::size_t) { return MakeRef<BlockSand>(); },
         kLayer * sizeof(BlockRef)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockRef> layer;
        for (std::size_t i = 0; i < kLayer; ++i)
            layer.push_back(c.slot(i));
        const PackedLayer packedLayer(layer);
        for (std::size_t i = 0; i < kLayer; ++i)
            ASSERT_EQ(packedLayer[i], layer[i]) << i;
        EXPECT_EQ(packedLayer.Bytes(kLayer), c.packedBytes);

        // In a chunk's slots, between a layer of stone and one of a single block; the empty
        // layers above are given back.
        Slots slots(70 * kLayer);
        for (std::size_t i = 0; i < kLayer; ++i) {
            slots[i] = stone;
            slots[kLayer + i] = layer[i];
        }
        slots[2 * kLayer + 5] = kinds[1];
        slots[9 * kLayer] = nullptr;
        std::vector<const Block*> before = Snapshot(slots);
        before.resize(3 * kLayer);
        slots.Pack();
        ASSERT_TRUE(slots.IsPacked());
        EXPECT_EQ(slots.StoredLayers(), 3u);
        EXPECT_EQ(Snapshot(slots), before);
        EXPECT_EQ(std::as_const(slots)[50 * kLayer], nullptr);

        slots[kLayer + 7] = air;
        EXPECT_FALSE(slots.IsPacked());
        before[kLayer + 7] = air.get();
        EXPECT_EQ(Snapshot(slots), before);
        slots.Pack();
        EXPECT_EQ(Snapshot(slots), before);
    }
}

// A chunk is packed once it is made and again after the rebuild that shows a write.
TEST_F(WorldTest, ChunksArePackedBetweenWrites) {
    Chunk& chunk = AddChunk(0, 0);
    for (int x = 0; x < Chunk::chunkSizeX; ++x)
        for (int z = 0; z < Chunk::chunkSizeZ; ++z)
            for (int y = 0; y < 3; ++y)
                Fill(x, y, z, SharedBlock<BlockGravel>());
    chunk.RebuildMeshesNow();
    EXPECT_TRUE(chunk.blocks.IsPacked());
    EXPECT_LT(chunk.blocks.Bytes(), 3 * 100 * sizeof(BlockRef) / 10);

    world->SetBlockFromUser(4, 3, 4, MakeRef<BlockSand>());
    EXPECT_FALSE(chunk.blocks.IsPacked());
    chunk.RebuildMeshesNow();
    EXPECT_TRUE(chunk.blocks.IsPacked());
    EXPECT_TRUE(dynamic_cast<BlockSand*>(chunk.Peek(4, 3, 4).get()));
    EXPECT_EQ(chunk.Peek(4, 2, 4), BlockRef(SharedBlock<BlockGravel>()));
    EXPECT_EQ(chunk.Peek(5, 3, 4), nullptr);
}

} // namespace
