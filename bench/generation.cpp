#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Materials.h"
#include "engine/ui/EventSystem.h"
#include "game/DetectFocus.h"
#include "game/Loading.h"
#include "game/scenes/GameScenes.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "world/BlockObj.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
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

// ChunkGen over 20 x 20 chunk positions around the start (sea, coast, hills, lava), each timed
// on its own; clearing the chunk between runs is not counted.
void ChunkGen(benchmark::State& state) {
    engine::Random::InitState(1);
    const auto& lists = Templates();
    RuVoxel::Chunk chunk;
    std::vector<double> times;
    int position = 0;
    for (auto _ : state) {
        chunk.blocks.assign(chunk.blocks.size(), nullptr);
        chunk.BlockHeights = {};
        chunk.maxHeight = 0;
        chunk.worldPos = {(position % 20 - 10) * 10, 0, (position / 20 % 20 - 10) * 10};
        ++position;
        TerrainGen generator;
        generator.Trees = lists.trees;
        generator.PineTrees = lists.pines;
        generator.Grass = lists.grass;
        generator.Seaweed = lists.seaweed;
        auto start = Clock::now();
        generator.ChunkGen(&chunk);
        double elapsed = Micros(Clock::now() - start);
        state.SetIterationTime(elapsed / 1e6);
        times.push_back(elapsed);
        benchmark::DoNotOptimize(chunk.maxHeight);
    }
    state.counters["median_us"] = Percentile(times, 0.5);
    state.counters["p99_us"] = Percentile(times, 0.99);
    state.counters["max_us"] = Percentile(times, 1.0);
}
BENCHMARK(ChunkGen)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The world scene's component of that kind, wherever it sits in the scene.
template <typename Component>
Component* FindInScene(engine::Engine& engine) {
    for (const auto& root : engine.scenes().activeScene().roots())
        if (auto* found = root->GetComponentInChildren<Component>())
            return found;
    return nullptr;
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
        while (quiet < 30 && frames < 5000) {
            auto start = Clock::now();
            engine.Frame(1.0f / 60.0f);
            double ms = Micros(Clock::now() - start) / 1000.0;
            ++frames;
            all.push_back(ms);
            if (std::getenv("HH_BENCH_FRAMES"))
                std::fprintf(stderr, "frame %d %.2f ms\n", frames, ms);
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
