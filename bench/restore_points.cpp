// Restore points of a world of 300 chunk files (each the start area's preset chunk, about
// 95 KB, so 28 MB in all): making the first point (every file copied), making the next one
// after ten chunks changed (the others shared), and the longest frame of the game's main
// thread while its keeper makes a point over frames (the goal is under 8 ms of work).

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "game/RestorePointKeeper.h"
#include "persistence/RestorePoints.h"
#include "persistence/SavePresets.h"
#include "persistence/Serialization.h"
#include "persistence/WorldRestore.h"
#include "world/World.h"

#include <fmt/format.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>
#include <thread>

namespace {

namespace fs = std::filesystem;
constexpr int kChunkFiles = 300;

struct BenchWorld {
    fs::path root;
    fs::path folder;
    std::vector<std::uint8_t> chunk;

    BenchWorld() {
        root = fs::temp_directory_path() / ("hh-bench-restore-" + std::to_string(::getpid()));
        fs::remove_all(root);
        engine::Paths::SetRoot(root);
        engine::Preferences::Reset();
        folder = Serialization::SaveLocation("world2");
        chunk = Serialization::Encode(SavePresets::BuildChunk({0, 0, 10}));
        for (int i = 0; i < kChunkFiles; ++i)
            WriteChunk(i, 0);
        engine::WriteFileAtomically(folder / "creature.bin", std::as_bytes(std::span(chunk)));
    }
    ~BenchWorld() {
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        fs::remove_all(root);
    }
    // A chunk file; `edit` changes one byte of a field value so the file differs.
    void WriteChunk(int i, int edit) {
        std::vector<std::uint8_t> bytes = chunk;
        bytes[bytes.size() / 2] ^= static_cast<std::uint8_t>(edit);
        engine::WriteFileAtomically(folder /
                                        fmt::format("{},0,{}.bin", (i % 20) * 10, (i / 20) * 10),
                                    std::as_bytes(std::span(bytes)));
    }
    RestorePoints Points() const { return RestorePoints(engine::Paths::DataFolder(), "world2"); }
    void RemoveAllPoints() const {
        RestorePoints points = Points();
        for (const RestorePoint& point : points.List())
            points.Remove(point);
    }
};

void MakeFirstPoint(benchmark::State& state) {
    BenchWorld world;
    RestorePoints points = world.Points();
    RestorePoints::Made made;
    for (auto _ : state) {
        made = points.Make(WorldRestore::PresentState(world.folder, "world2"));
        state.PauseTiming();
        world.RemoveAllPoints();
        state.ResumeTiming();
    }
    state.counters["files"] = made.point ? made.point->fileCount : 0;
    state.counters["copied"] = made.copied;
}
BENCHMARK(MakeFirstPoint)->Unit(benchmark::kMillisecond)->UseRealTime();

void MakeNextPointAfterTenChanges(benchmark::State& state) {
    BenchWorld world;
    RestorePoints points = world.Points();
    points.Make(WorldRestore::PresentState(world.folder, "world2"));
    RestorePoints::Made made;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < 10; ++i)
            world.WriteChunk(i * 7, round % 255 + 1);
        state.ResumeTiming();
        made = points.Make(WorldRestore::PresentState(world.folder, "world2"));
        state.PauseTiming();
        if (made.point)
            points.Remove(*made.point);
        state.ResumeTiming();
    }
    state.counters["shared"] = made.linked;
    state.counters["copied"] = made.copied;
}
BENCHMARK(MakeNextPointAfterTenChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's side: the keeper gathers the point in one frame and reads the worker's result in
// a later one; every frame between is timed. Frames are paced at 60 a second, as in play.
void LongestFrameWhileMakingAPoint(benchmark::State& state) {
    BenchWorld world;
    engine::Engine engine;
    auto* object = engine::GameObject::Create("World");
    auto& keeper = object->AddComponent<RestorePointKeeper>();
    keeper.world = &object->AddComponent<World>();
    engine.Frame(1.0f / 60.0f); // the start point
    while (keeper.Making())
        engine.Frame(1.0f / 60.0f);
    using Clock = std::chrono::steady_clock;
    double longest = 0.0;
    int frames = 0;
    for (auto _ : state) {
        world.WriteChunk(3, frames % 255 + 1);
        ++keeper.world->userEdits;
        keeper.playSinceLastPoint = RestorePointKeeper::pointInterval;
        keeper.OnWorldSaved();
        do {
            const auto start = Clock::now();
            engine.Frame(1.0f / 60.0f);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            longest = std::max(longest, ms);
            ++frames;
            std::this_thread::sleep_for(std::chrono::microseconds(16'000));
        } while (keeper.Making());
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames_per_point"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(LongestFrameWhileMakingAPoint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
