#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/EventSystem.h"
#include "game/DetectFocus.h"
#include "game/Loading.h"
#include "game/scenes/GameScenes.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "world/BlockAir.h"
#include "world/BlockObj.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// This thread's processor time: on a busy machine the wall clock also counts the time the
// thread waited for a core.
double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// The world's templates with free-standing catalogue entries.
const WorldTemplates::Lists& Templates() {
    static std::map<BlockType, std::unique_ptr<BlockObj>> entries;
    static const WorldTemplates::Lists lists = WorldTemplates::Build([](BlockType type) {
        auto& entry = entries[type];
        if (!entry) {
            entry = std::make_unique<BlockObj>();
            entry->type = type;
        }
        return entry.get();
    });
    return lists;
}

// The chunk position of a benchmark iteration: 20 x 20 positions around the start (sea, coast,
// hills, lava), visited in turn.
WorldPos PositionOf(int iteration) {
    return {(iteration % 20 - 10) * 10, 0, (iteration / 20 % 20 - 10) * 10};
}

// Generates the chunk at `origin` into a cleared `chunk`; clearing is not timed. Returns this
// thread's processor time in microseconds, and the wall time in `wallUs` if given.
double TimedChunkGen(RuVoxel::Chunk& chunk, WorldPos origin, float wormChance = 0.1f,
                     double* wallUs = nullptr) {
    const auto& lists = Templates();
    chunk.blocks.assign(chunk.blocks.size(), nullptr);
    chunk.BlockHeights = {};
    chunk.maxHeight = 0;
    chunk.worldPos = origin;
    TerrainGen generator;
    generator.Trees = lists.trees;
    generator.PineTrees = lists.pines;
    generator.Grass = lists.grass;
    generator.Seaweed = lists.seaweed;
    generator.wormChance = wormChance;
    const double cpuStart = ThreadCpuMicros();
    const auto start = Clock::now();
    generator.ChunkGen(&chunk);
    const double elapsed = Micros(Clock::now() - start);
    const double cpuElapsed = ThreadCpuMicros() - cpuStart;
    if (wallUs)
        *wallUs = elapsed;
    benchmark::DoNotOptimize(chunk.maxHeight);
    return cpuElapsed;
}

template <typename T>
double Count(const RuVoxel::Chunk& chunk) {
    double count = 0.0;
    for (const BlockRef& block : chunk.blocks)
        count += dynamic_cast<const T*>(block.get()) != nullptr;
    return count;
}

double FilledCells(const RuVoxel::Chunk& chunk) {
    double filled = 0.0;
    for (const BlockRef& block : chunk.blocks)
        if (block && !dynamic_cast<const BlockAir*>(block.get()))
            ++filled;
    return filled;
}

// ChunkGen over the 400 positions in turn, each timed on its own, from one seeded random
// sequence (each position comes round five times, each time with other random details).
void ChunkGen(benchmark::State& state) {
    engine::Random::InitState(1);
    RuVoxel::Chunk chunk;
    std::vector<double> times, cpuTimes, nsPerBlock, cpuNsPerBlock;
    double totalUs = 0.0, blocks = 0.0;
    int position = 0;
    for (auto _ : state) {
        double elapsed = 0.0;
        const double cpuElapsed = TimedChunkGen(chunk, PositionOf(position++), 0.1f, &elapsed);
        cpuTimes.push_back(cpuElapsed);
        state.SetIterationTime(elapsed / 1e6);
        times.push_back(elapsed);
        totalUs += elapsed;
        const double filled = FilledCells(chunk);
        blocks += filled;
        nsPerBlock.push_back(elapsed * 1000.0 / filled);
        cpuNsPerBlock.push_back(cpuElapsed * 1000.0 / filled);
    }
    state.counters["ns_per_block"] = totalUs * 1000.0 / blocks;
    // Free of the rare chunk a busy machine stalls.
    state.counters["median_ns_per_block"] = Percentile(nsPerBlock, 0.5);
    state.counters["cpu_median_ns_per_block"] = Percentile(cpuNsPerBlock, 0.5);
    state.counters["cpu_median_us"] = Percentile(cpuTimes, 0.5);
    state.counters["cpu_p99_us"] = Percentile(cpuTimes, 0.99);
    state.counters["cpu_max_us"] = Percentile(cpuTimes, 1.0);
    state.counters["median_us"] = Percentile(times, 0.5);
    state.counters["p99_us"] = Percentile(times, 0.99);
    state.counters["max_us"] = Percentile(times, 1.0);
}
BENCHMARK(ChunkGen)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Whether the slowest chunk of ChunkGen's sequence is slow by its content or by the machine.
// The sequence is run five times from the same seed, so each iteration makes the same chunk
// each time: the slowest of the per-iteration minimums is the slowest chunk by content
// (`slowest_min_us`), where the slowest single time (`sequence_max_us`) also counts the
// machine's stalls. That chunk is then made 100 times from its random state, with and without
// its cave, and the benchmark reports where it lies, what it holds and its times.
void SlowestChunkAgain(benchmark::State& state) {
    constexpr int kSequence = 2000, kPasses = 5, kRepeats = 100;
    RuVoxel::Chunk chunk;
    for (auto _ : state) {
        std::vector<double> fastest(kSequence, 1e300);
        double sequenceMax = 0.0;
        for (int pass = 0; pass < kPasses; ++pass) {
            engine::Random::InitState(1);
            for (int i = 0; i < kSequence; ++i) {
                const double us = TimedChunkGen(chunk, PositionOf(i));
                fastest[static_cast<std::size_t>(i)] =
                    std::min(fastest[static_cast<std::size_t>(i)], us);
                sequenceMax = std::max(sequenceMax, us);
            }
        }
        const auto slowest =
            static_cast<int>(std::max_element(fastest.begin(), fastest.end()) - fastest.begin());
        engine::Random::InitState(1);
        for (int i = 0; i < slowest; ++i)
            TimedChunkGen(chunk, PositionOf(i));
        std::vector<double> again, noCave;
        for (int run = 0; run < kRepeats; ++run) {
            engine::Random::WithoutDrawing(
                [&] { noCave.push_back(TimedChunkGen(chunk, PositionOf(slowest), -1.0f)); });
            engine::Random::WithoutDrawing(
                [&] { again.push_back(TimedChunkGen(chunk, PositionOf(slowest))); });
        }
        const double withCaveAir = Count<BlockAir>(chunk);
        engine::Random::WithoutDrawing([&] { TimedChunkGen(chunk, PositionOf(slowest), -1.0f); });
        state.counters["sequence_max_us"] = sequenceMax;
        state.counters["slowest_min_us"] = fastest[static_cast<std::size_t>(slowest)];
        state.counters["iteration"] = slowest;
        state.counters["x"] = PositionOf(slowest).x;
        state.counters["z"] = PositionOf(slowest).z;
        state.counters["again_min_us"] = Percentile(again, 0.0);
        state.counters["again_median_us"] = Percentile(again, 0.5);
        state.counters["no_cave_median_us"] = Percentile(noCave, 0.5);
        // Cells a cave turned to air, in the ground or in the sky above it.
        state.counters["cave_air"] = withCaveAir - Count<BlockAir>(chunk);
        state.counters["filled"] = FilledCells(chunk);
        state.counters["max_height"] = chunk.maxHeight;
        state.counters["lava"] = Count<BlockLava>(chunk);
        state.counters["water"] = Count<BlockWater>(chunk);
        state.counters["tree_cells"] = Count<BlockLeaves>(chunk) + Count<BlockBark>(chunk);
    }
}
BENCHMARK(SlowestChunkAgain)->Iterations(1)->Unit(benchmark::kMillisecond);

// The world scene's component of that kind, wherever it sits in the scene.
template <typename Component>
Component* FindInScene(engine::Engine& engine) {
    for (const auto& root : engine.scenes().activeScene().roots())
        if (auto* found = root->GetComponentInChildren<Component>())
            return found;
    return nullptr;
}

// Bytes the allocator has handed out and not had back, small and mapped blocks alike.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Blocks that are there to see or touch: every filled slot but air.
double NonEmptyBlocks(const World& world) {
    double count = 0.0;
    for (const auto& [origin, chunk] : world.chunks)
        for (const BlockRef& block : chunk->blocks)
            if (block && !dynamic_cast<const BlockAir*>(block.get()))
                ++count;
    return count;
}

// Where the streamed world's bytes sit, per non-empty block, as far as they can be counted from
// outside: the slot arrays, the distinct block objects and the meshes' own lists.
struct WorldBytes {
    double slots = 0.0, blockObjects = 0.0, meshes = 0.0, colliders = 0.0;
};

template <typename T>
double Capacity(const std::vector<T>& list) {
    return static_cast<double>(list.capacity() * sizeof(T));
}

double MeshBytes(const engine::MeshFilter* filter) {
    if (!filter || !filter->sharedMesh())
        return 0.0;
    const engine::Mesh& mesh = *filter->sharedMesh();
    const engine::PackedMesh& packed = mesh.packedLists();
    return Capacity(mesh.vertices()) + Capacity(mesh.triangles()) + Capacity(mesh.uv()) +
           Capacity(mesh.colors()) + Capacity(mesh.normals()) + Capacity(packed.vertices) +
           Capacity(packed.colors) + Capacity(packed.shortIndices) + Capacity(packed.longIndices);
}

WorldBytes CountWorldBytes(const World& world) {
    WorldBytes bytes;
    std::set<const Block*> seen;
    for (const auto& [origin, chunk] : world.chunks) {
        bytes.slots += static_cast<double>(chunk->blocks.Bytes());
        for (const BlockRef& block : chunk->blocks)
            if (block && seen.insert(block.get()).second)
                bytes.blockObjects +=
                    static_cast<double>(BlockRoom::Bytes(dynamic_cast<const void*>(block.get())));
        for (const engine::MeshCollider* collider : {chunk->col, chunk->transparentNoWalkCollider})
            if (collider)
                bytes.colliders += static_cast<double>(collider->storageBytes());
        bytes.meshes += MeshBytes(chunk->filter) + MeshBytes(chunk->waterFilter) +
                        MeshBytes(chunk->transparentFilter) +
                        MeshBytes(chunk->transparentNoWalkFilter);
    }
    return bytes;
}

// The game's world scene from a fresh start, headless and built as the game builds it (the game
// manager drives the streaming), frame by frame until the loading overlay hides (the first full
// sweep), then on until the last chunk mesh is built. Frame times are the whole engine frame:
// streaming, generation, meshing, colliders, sky, player and creatures.
void FirstSweep(benchmark::State& state) {
    // The block atlas is painted once per process when the first chunk material is made; that
    // start-up cost is not the sweep's.
    benchmark::DoNotOptimize(engine::Materials::SolidBlocks());
    const auto folder = std::filesystem::temp_directory_path() / "hh-bench-sweep";
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        engine::Paths::SetRoot(folder);
        engine::Preferences::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        DetectFocus::focused = true;
        engine::Random::InitState(1);
        Loading::Showing = true;
        engine::Engine engine;
        const auto& physics = engine::Physics::World();
        const auto insertionsBefore = physics.Insertions(), removalsBefore = physics.Removals();
        const double heapBefore = HeapInUse();
        GameScenes::Register(engine.scenes());
        engine.scenes().LoadScene(GameScenes::gameIndex);
        engine.scenes().ApplyPendingLoad();
        World* world = FindInScene<World>(engine);
        if (world == nullptr) {
            state.SkipWithError("the world scene has no world");
            break;
        }

        std::vector<double> sweep, all;
        std::clock_t cpuStart = std::clock();
        double cpuSweep = 0.0;
        int frames = 0, quiet = 0;
        double heapAfterFirstFrame = 0.0, blocksAfterFirstFrame = 0.0;
        while (quiet < 30 && frames < 5000) {
            auto start = Clock::now();
            engine.Frame(1.0f / 60.0f);
            double ms = Micros(Clock::now() - start) / 1000.0;
            ++frames;
            all.push_back(ms);
            if (std::getenv("HH_BENCH_FRAMES"))
                std::fprintf(
                    stderr, "frame %d %.2f ms, %zu chunks, heap %.1f MiB (%.1f MiB free)\n", frames,
                    ms, world->chunks.size(), (HeapInUse() - heapBefore) / (1024.0 * 1024.0),
                    static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0));
            // The first frame builds the scene's fixed parts; what grows after it is streaming.
            if (frames == 1) {
                heapAfterFirstFrame = HeapInUse();
                blocksAfterFirstFrame = NonEmptyBlocks(*world);
            }
            if (Loading::Showing || sweep.empty() || cpuSweep == 0.0)
                sweep.push_back(ms);
            if (!Loading::Showing && cpuSweep == 0.0) {
                cpuSweep = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
                state.counters["sweep_frames"] = frames;
                state.counters["chunks_built"] = static_cast<double>(world->chunks.size());
            }
            // Meshing is done once frames stay light for half a second.
            quiet = !Loading::Showing && ms < 0.5 ? quiet + 1 : 0;
        }
        double cpuAll = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        state.counters["broadphase_insertions"] =
            static_cast<double>(physics.Insertions() - insertionsBefore);
        state.counters["broadphase_removals"] =
            static_cast<double>(physics.Removals() - removalsBefore);
        // Everything the streamed world holds, divided over its blocks: slots, block objects,
        // meshes, colliders and the chunk objects themselves, with the scene's fixed cost.
        const double blocks = NonEmptyBlocks(*world);
        state.counters["nonempty_blocks"] = blocks;
        state.counters["heap_mib"] = (HeapInUse() - heapBefore) / (1024.0 * 1024.0);
        state.counters["bytes_per_block"] = (HeapInUse() - heapBefore) / blocks;
        state.counters["stream_bytes_per_block"] =
            (HeapInUse() - heapAfterFirstFrame) / (blocks - blocksAfterFirstFrame);
        const WorldBytes parts = CountWorldBytes(*world);
        state.counters["slot_bytes_per_block"] = parts.slots / blocks;
        state.counters["object_bytes_per_block"] = parts.blockObjects / blocks;
        state.counters["mesh_bytes_per_block"] = parts.meshes / blocks;
        state.counters["collider_bytes_per_block"] = parts.colliders / blocks;
        state.counters["sweep_cpu_s"] = cpuSweep;
        state.counters["sweep_worst_ms"] = Percentile(sweep, 1.0);
        state.counters["sweep_p99_ms"] = Percentile(sweep, 0.99);
        state.counters["meshed_cpu_s"] = cpuAll;
        state.counters["meshed_frames"] = frames - quiet;
        state.counters["meshed_worst_ms"] = Percentile(all, 1.0);
        state.counters["meshed_p99_ms"] = Percentile(all, 0.99);
    }
    std::filesystem::remove_all(folder);
    engine::Preferences::Reset();
    engine::Paths::ResetToDefaults();
}
BENCHMARK(FirstSweep)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
