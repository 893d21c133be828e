#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "generation/LoadChunks.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "player/RuFirstPersonController.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

// Column height at world (x, z), or -1 where no chunk is loaded.
int Height(const World& world, int x, int z) {
    const RuVoxel::Chunk* chunk = world.GetChunk(x, 0, z);
    if (!chunk)
        return -1;
    return chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                              [static_cast<std::size_t>(z - chunk->worldPos.z)];
}

// The loaded place nearest the start with land well above the water line all around it, so the
// walk stays on land.
glm::vec3 FindLand(const World& world) {
    for (int radius = 0; radius < 80; radius += 2)
        for (int x = -radius; x <= radius; x += 2)
            for (int z = -radius; z <= radius; z += 2) {
                bool land = true;
                for (int dx = -12; dx <= 12 && land; dx += 3)
                    for (int dz = -12; dz <= 12 && land; dz += 3)
                        land = Height(world, x + dx, z + dz) >= 13;
                if (land)
                    return {x, Height(world, x, z) + 2.0f, z};
            }
    return {0.0f, 100.0f, 10.0f};
}

// The game manager's order (streaming, then the player), with the player's two calls timed.
class TimedDriver : public engine::Component {
public:
    PlayerController* player = nullptr;
    LoadChunks* streaming = nullptr;
    double updateSeconds = 0.0;
    double stepSeconds = 0.0;
    long updates = 0;
    long steps = 0;
    long swimmingSteps = 0;

    void Update() override {
        const float dt = engine::Time::deltaTime();
        streaming->OnUpdate(dt);
        // Back to land: in the water the walker turns hard until it heads out again.
        engine::Input::SetAxis("Mouse X", player->firstPersonController->swim ? 4.0f : 0.2f);
        const auto start = Clock::now();
        player->OnUpdate(dt);
        updateSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++updates;
    }
    void FixedUpdate() override {
        const auto start = Clock::now();
        player->OnFixedUpdate(engine::Time::fixedDeltaTime());
        stepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++steps;
        swimmingSteps += player->firstPersonController->swim ? 1 : 0;
    }
};

// The player walking in wide circles over generated, streamed land near the start (turning
// back where it meets water), stepping up and jumping where the ground rises, with the HUD's touch
// layer live. One iteration is one frame at 50 frames a second (one physics step each); only the
// player's calls are timed.
void BM_PlayerWalkingOverStreamedTerrain(benchmark::State& state) {
    const auto root =
        std::filesystem::temp_directory_path() / ("hh-bench-player-" + std::to_string(::getpid()));
    engine::Paths::SetRoot(root);
    engine::Preferences::Reset();
    {
        engine::Engine engine;
        engine::Scene& scene = engine.scenes().activeScene();
        auto& world = engine::GameObject::Create("World", scene)->AddComponent<World>();
        world.generateChunk = TerrainGen::Generate;
        WorldTemplates::Configure(world, *engine::GameObject::Create("Templates", scene));
        PlayerRig rig = PlayerRig::Build(scene, &world);
        rig.ConnectHud(PlayerHud::Build(scene));
        auto& streaming = rig.body->AddComponent<LoadChunks>();
        streaming.world = &world;
        auto& driver = engine::GameObject::Create("Driver", scene)->AddComponent<TimedDriver>();
        driver.player = rig.player;
        driver.streaming = &streaming;
        rig.body->transform().SetEulerAngles({0.0f, 270.0f, 0.0f});
        // The first sweep of the streaming table, meshed, before the walk starts.
        while (!streaming.firstPassDone)
            engine.Frame(0.02f);
        for (auto& [origin, chunk] : world.chunks)
            chunk->RebuildMeshesNow();
        rig.body->transform().SetPosition(FindLand(world));
        engine::Input::SetAxis("Vertical", 1.0f);
        engine::Input::SetAxis("Mouse X", 0.2f);
        for (int i = 0; i < 100; ++i)
            engine.Frame(0.02f);
        driver.updateSeconds = driver.stepSeconds = 0.0;
        driver.updates = driver.steps = driver.swimmingSteps = 0;

        for (auto _ : state) {
            const double before = driver.updateSeconds + driver.stepSeconds;
            engine.Frame(0.02f);
            state.SetIterationTime(driver.updateSeconds + driver.stepSeconds - before);
        }
        state.counters["frame_us"] =
            driver.updateSeconds / static_cast<double>(driver.updates) * 1e6;
        state.counters["step_us"] = driver.stepSeconds / static_cast<double>(driver.steps) * 1e6;
        state.counters["chunks"] = static_cast<double>(world.chunks.size());
        const glm::vec3 at = rig.body->transform().position();
        state.counters["end_y"] = at.y;
        state.counters["swim_share"] =
            static_cast<double>(driver.swimmingSteps) / static_cast<double>(driver.steps);
        engine::Input::Reset();
    }
    engine::Preferences::Reset();
    engine::Paths::ResetToDefaults();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_PlayerWalkingOverStreamedTerrain)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
