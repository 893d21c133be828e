#include "blocks/BlockFence.h"
#include "blocks/BlockStairs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using RuVoxel::Chunk;

void Put(World& world, int x, int y, int z, BlockRef block) {
    world.SetBlock(x, y, z, std::move(block));
    Chunk* chunk = world.GetChunk(x, y, z);
    int& height = chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                                     [static_cast<std::size_t>(z - chunk->worldPos.z)];
    height = std::max(height, y);
}

// Fence posts listed by other loaded chunks, far from the chunk rebuilt.
void ListPostsElsewhere(World& world, int count) {
    const int perChunk = 100;
    for (int made = 0, chunkX = 1000; made < count; chunkX += 10) {
        world.CreateChunk(chunkX, 0, 0);
        for (int i = 0; i < perChunk && made < count; ++i, ++made)
            Put(world, chunkX + i % 10, 1 + i / 10, 0, MakeRef<BlockFence>());
        world.GetChunk(chunkX, 0, 0)->RebuildMeshesNow();
    }
}

// Rebuilding a chunk whose four corner posts are too far apart to link, so each of them looks
// for a target again, while the list holds range(0) posts from elsewhere. The search looks only
// at the cells within reach, so the figure should not grow with the list.
void BM_LonePostsRebuild(benchmark::State& state) {
    engine::Engine engine;
    BlockFence::ClearFences();
    auto& world = engine::GameObject::Create("World")->AddComponent<World>();
    ListPostsElsewhere(world, static_cast<int>(state.range(0)));
    engine.Frame(0.02f);
    world.CreateChunk(0, 0, 0);
    for (int x : {0, 9})
        for (int z : {0, 9})
            Put(world, x, 1, z, MakeRef<BlockFence>());
    Chunk& chunk = *world.GetChunk(0, 0, 0);
    chunk.RebuildMeshesNow();
    for (auto _ : state)
        chunk.RebuildMeshesNow();
    state.counters["listed"] = static_cast<double>(BlockFence::Fences().size());
    BlockFence::ClearFences();
}
BENCHMARK(BM_LonePostsRebuild)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A chunk floor of stairs: 100 staircases of 14 quads each, no culling.
void BM_StairsChunkRebuild(benchmark::State& state) {
    engine::Engine engine;
    auto& world = engine::GameObject::Create("World")->AddComponent<World>();
    world.CreateChunk(0, 0, 0);
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            Put(world, x, 1, z, MakeRef<BlockStairs>());
    Chunk& chunk = *world.GetChunk(0, 0, 0);
    for (auto _ : state)
        chunk.RebuildMeshesNow();
}
BENCHMARK(BM_StairsChunkRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
