#include "blocks/BlockFire.h"
#include "blocks/CubeBlocks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A field of 100 x 100 wooden blocks over 10 x 10 chunks, set alight in one frame, so that
// every fire falls due at the same moments. The frames then run until the last fire is out;
// only the fire clock itself is timed, frame by frame (the chunk rebuilds its burn-outs ask for
// are the chunks' own work).
void BM_FireClockOverABurningField(benchmark::State& state) {
    constexpr int side = 100, y = 20;
    for (auto _ : state) {
        engine::Engine engine;
        BlockFire::FireList.clear();
        auto& world = engine::GameObject::Create("World")->AddComponent<World>();
        for (int x = 0; x < side; x += RuVoxel::Chunk::chunkSizeX)
            for (int z = 0; z < side; z += RuVoxel::Chunk::chunkSizeZ)
                world.CreateChunk(x, 0, z);
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z) {
                world.SetBlockFromUser(x, y, z, MakeRef<BlockWood>());
                world.SetBlockFromUser(x, y, z, MakeRef<BlockFire>(world.GetBlock(x, y, z)));
            }
        engine.Frame(kFrame);
        const auto burning = static_cast<double>(BlockFire::FireList.size());
        std::vector<double> clock;
        double longestFrame = 0.0;
        while (!BlockFire::FireList.empty() && clock.size() < 2000) {
            const auto frameStart = Clock::now();
            engine.Frame(kFrame);
            const auto clockStart = Clock::now();
            BlockFire::OnUpdate(kFrame);
            const auto end = Clock::now();
            clock.push_back(Milliseconds(end - clockStart));
            longestFrame = std::max(longestFrame, Milliseconds(end - frameStart));
        }
        std::sort(clock.begin(), clock.end());
        state.counters["fires"] = burning;
        state.counters["frames"] = static_cast<double>(clock.size());
        state.counters["clock_max_ms"] = clock.back();
        state.counters["clock_p99_ms"] = clock[clock.size() * 99 / 100];
        state.counters["clock_median_ms"] = clock[clock.size() / 2];
        state.counters["frame_max_ms"] = longestFrame;
        BlockFire::FireList.clear();
    }
}
BENCHMARK(BM_FireClockOverABurningField)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
