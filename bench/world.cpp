#include "world/World.h"

#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "generation/TerrainGen.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using RuVoxel::Chunk;

// A terrain-like column mix: stone to a few cells under the surface, earth, then a top of
// grass, sand, gravel grass or snow between y = 16 and 21; one corner is a shallow sea with a
// sand floor and water up to the water line; plants on some grass.
void FillColumn(World& world, int x, int z) {
    auto hash = static_cast<unsigned>(x * 73856093 ^ z * 19349663);
    bool sea = ((x % 10) + 10) % 10 < 3 && ((z % 10) + 10) % 10 < 4;
    int top = sea ? 7 : 16 + static_cast<int>(hash % 6);
    for (int y = 0; y <= top; ++y) {
        BlockRef block;
        if (y < top - 3)
            block = MakeRef<BlockSnow>();
        else if (y < top)
            block = MakeRef<BlockRockyEarth>();
        else if (sea)
            block = MakeRef<BlockSand>();
        else
            switch (hash % 4) {
            case 0:
                block = MakeRef<BlockSand>();
                break;
            case 1:
                block = MakeRef<BlockGravelGrass>();
                break;
            default:
                block = MakeRef<BlockGrass>();
                break;
            }
        world.SetBlock(x, y, z, block);
    }
    int height = top;
    if (sea) {
        for (int y = top + 1; y <= static_cast<int>(TerrainGen::waterHeight); ++y)
            world.SetBlock(x, y, z, MakeRef<BlockWater>());
        height = static_cast<int>(TerrainGen::waterHeight);
    } else if (hash % 5 == 0) {
        world.SetBlock(x, top + 1, z, MakeRef<BlockCrabGrass>());
        height = top + 1;
    } else if (hash % 7 == 0) {
        world.SetBlock(x, top + 1, z, MakeRef<BlockDaisy>());
        height = top + 1;
    }
    Chunk* chunk = world.GetChunk(x, 0, z);
    chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                       [static_cast<std::size_t>(z - chunk->worldPos.z)] = height;
    chunk->maxHeight = std::max(chunk->maxHeight, height);
}

struct Scene {
    engine::Engine engine;
    World* world = nullptr;
    Chunk* centre = nullptr;

    // The centre chunk with its eight neighbours loaded (borders cull against them), or alone.
    explicit Scene(bool neighbours) {
        world = &engine::GameObject::Create("World")->AddComponent<World>();
        int reach = neighbours ? 1 : 0;
        for (int cx = -reach; cx <= reach; ++cx)
            for (int cz = -reach; cz <= reach; ++cz)
                world->CreateChunk(cx * 10, 0, cz * 10);
        for (int x = -10 * reach; x < 10 + 10 * reach; ++x)
            for (int z = -10 * reach; z < 10 + 10 * reach; ++z)
                FillColumn(*world, x, z);
        engine.Frame(0.02f); // chunks start and take their mesh holders and colliders
        for (auto& [origin, chunk] : world->chunks)
            chunk->RebuildMeshesNow();
        centre = world->GetChunk(0, 0, 0);
    }
};

std::size_t QuadsOf(engine::MeshFilter* filter) {
    return filter ? filter->mesh().indexCount() / 6 : 0;
}

void Report(benchmark::State& state, const Chunk& chunk) {
    auto quads = static_cast<double>(QuadsOf(chunk.filter) + QuadsOf(chunk.waterFilter) +
                                     QuadsOf(chunk.transparentFilter) +
                                     QuadsOf(chunk.transparentNoWalkFilter));
    const auto perItem =
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_chunk"] = benchmark::Counter(1.0, perItem);
    state.counters["per_quad"] = benchmark::Counter(quads, perItem);
    state.counters["quads"] = quads;
    state.counters["collider_triangles"] = chunk.col->triangleCount();
    state.counters["blocks"] = static_cast<double>(std::count_if(
        chunk.blocks.begin(), chunk.blocks.end(), [](const BlockRef& b) { return b; }));
}

// The immediate rebuild of a gameplay edit: all four meshes and both colliders.
void RebuildMeshesNow(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state)
        scene.centre->RebuildMeshesNow();
    Report(state, *scene.centre);
}
BENCHMARK(RebuildMeshesNow)->Arg(1)->Arg(0)->ArgName("neighbours")->Unit(benchmark::kMicrosecond);

// The collider's share of a rebuild: replacing the chunk's solid collision mesh.
void ColliderReplace(benchmark::State& state) {
    Scene scene(true);
    const engine::PackedMesh& solid = scene.centre->filter->mesh().packedLists();
    const std::vector<glm::vec3> vertices = solid.Positions();
    const std::vector<std::int32_t> triangles = solid.Indices();
    for (auto _ : state)
        scene.centre->col->SetMesh(vertices, triangles);
    state.counters["triangles"] = scene.centre->col->triangleCount();
}
BENCHMARK(ColliderReplace)->Unit(benchmark::kMicrosecond);

// Reads at world coordinates across the 3 x 3 group and into unloaded space.
void GetBlock(benchmark::State& state) {
    Scene scene(true);
    std::vector<glm::ivec3> positions;
    for (int i = 0; i < 4096; ++i) {
        auto h = static_cast<unsigned>(i) * 2654435761u;
        positions.push_back({static_cast<int>(h % 34) - 17, static_cast<int>((h >> 8) % 30),
                             static_cast<int>((h >> 16) % 34) - 17});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::ivec3& p = positions[i++ & 4095];
        benchmark::DoNotOptimize(scene.world->GetBlock(p.x, p.y, p.z));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(GetBlock);

// Gameplay writes: dig a surface cell, then place sand into it again (air replaces, sand fills
// the air cell), with the height bookkeeping and border marking.
void SetBlockFromUser(benchmark::State& state) {
    Scene scene(true);
    int i = 0;
    for (auto _ : state) {
        int x = i % 20 - 5, z = (i / 20) % 20 - 5;
        scene.world->SetBlockFromUser(x, 15, z, MakeRef<BlockAir>());
        scene.world->SetBlockFromUser(x, 15, z, MakeRef<BlockSand>());
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(SetBlockFromUser);

} // namespace
