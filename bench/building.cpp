#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "generation/LoadChunks.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "player/PlayerController.h"
#include "player/PlayerRig.h"
#include "player/RuFirstPersonController.h"
#include "player/RuInputController.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"
#include "world/Direction.h"
#include "world/World.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

class Driver : public engine::Component {
public:
    PlayerController* player = nullptr;
    void Update() override { player->OnUpdate(engine::Time::deltaTime()); }
    void FixedUpdate() override { player->OnFixedUpdate(engine::Time::fixedDeltaTime()); }
};

int Height(const World& world, int x, int z) {
    const RuVoxel::Chunk* chunk = world.GetChunk(x, 0, z);
    return chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                              [static_cast<std::size_t>(z - chunk->worldPos.z)];
}

void Aim(PlayerRig& rig, glm::vec3 target) {
    RuFirstPersonController& movement = *rig.firstPerson;
    const glm::vec3 d = target - rig.camera->transform().position();
    const glm::quat body = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat pitch =
        glm::angleAxis(-std::atan2(d.y, std::hypot(d.x, d.z)), glm::vec3(1.0f, 0.0f, 0.0f));
    movement.playerLook.m_CharacterTargetRot = body;
    movement.playerLook.m_CameraTargetRot = pitch;
    movement.transform().SetLocalRotation(body);
    rig.camera->transform().SetLocalRotation(pitch);
}

// A dig as the player sees it, in the streamed world near the start: the frame in which "Dig"
// goes down (the ray, the write, the flags) and the frame after it. The chunk and the neighbours
// on its borders rebuild their meshes and colliders at once in their own update, which here runs
// after the player's in the same frame, so the press frame carries the rebuild. The block dug is
// on a chunk corner on dry land, so three chunks rebuild. One iteration is those two frames; the
// block is put back, untimed, between iterations.
void BM_DigToTheNextFramesMeshAndCollider(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() /
                      ("hh-bench-building-" + std::to_string(::getpid()));
    engine::Paths::SetRoot(root);
    engine::Preferences::Reset();
    {
        engine::Engine engine;
        engine::Scene& scene = engine.scenes().activeScene();
        auto& world = engine::GameObject::Create("World", scene)->AddComponent<World>();
        world.generateChunk = TerrainGen::Generate;
        WorldTemplates::Configure(world, *engine::GameObject::Create("Templates", scene));
        PlayerRig rig = PlayerRig::Build(scene, &world);
        auto& streaming = rig.body->AddComponent<LoadChunks>();
        streaming.world = &world;
        auto& driver = engine::GameObject::Create("Driver", scene)->AddComponent<Driver>();
        driver.player = rig.player;
        while (!streaming.firstPassDone) {
            streaming.OnUpdate(0.02f);
            engine.Frame(0.02f);
        }
        for (int i = 0; i < 200; ++i) // the spread-out meshing of the last groups
            engine.Frame(0.02f);

        // A chunk corner on dry land with nothing on it (a plant would take the first dig): its
        // block borders three chunks.
        WorldPos target{0, -1, 0};
        for (int x = -40; x <= 40 && target.y < 0; x += 10)
            for (int z = -40; z <= 40 && target.y < 0; z += 10) {
                const int h = Height(world, x, z);
                const BlockRef block = world.GetBlock(x, h, z);
                const BlockRef above = world.GetBlock(x, h + 1, z);
                if (h > 11 && block && block->IsSolid(Direction::up) && !block->IsWater() &&
                    (!above || dynamic_cast<BlockAir*>(above.get())))
                    target = {x, h, z};
            }
        const int top = target.y;
        // Hovering (flying) above and south of the corner block, looking down at its top.
        rig.firstPerson->fly = true;
        rig.body->transform().SetPosition({static_cast<float>(target.x),
                                           static_cast<float>(top) + 3.0f,
                                           static_cast<float>(target.z) - 2.0f});
        engine.Frame(0.02f);
        Aim(rig, {static_cast<float>(target.x), static_cast<float>(top) + 0.5f,
                  static_cast<float>(target.z)});
        engine.Frame(0.02f);
        const BlockRef original = world.GetBlock(target);

        std::vector<double> pressFrames;
        std::vector<double> nextFrames;
        long dug = 0;
        for (auto _ : state) {
            engine::Input::SetButton("Dig", true);
            auto start = Clock::now();
            engine.Frame(0.02f);
            auto middle = Clock::now();
            engine::Input::SetButton("Dig", false);
            engine.Frame(0.02f);
            auto end = Clock::now();
            pressFrames.push_back(Seconds(middle - start));
            nextFrames.push_back(Seconds(end - middle));
            state.SetIterationTime(Seconds(end - start));

            state.PauseTiming();
            dug += dynamic_cast<BlockAir*>(world.GetBlock(target).get()) ? 1 : 0;
            world.SetBlock(target.x, target.y, target.z, original);
            for (const WorldPos origin :
                 {WorldPos{target.x, 0, target.z}, WorldPos{target.x - 10, 0, target.z},
                  WorldPos{target.x, 0, target.z - 10}}) {
                RuVoxel::Chunk* chunk = world.GetChunk(origin.x, 0, origin.z);
                chunk->RebuildMeshesNow();
                chunk->update = chunk->updateFromUser = false;
            }
            engine::Physics::SyncTransforms();
            state.ResumeTiming();
        }
        state.counters["press_frame_us"] = Percentile(pressFrames, 0.5) * 1e6;
        state.counters["next_frame_us"] = Percentile(nextFrames, 0.5) * 1e6;
        state.counters["next_frame_p99_us"] = Percentile(nextFrames, 0.99) * 1e6;
        state.counters["press_frame_p99_us"] = Percentile(pressFrames, 0.99) * 1e6;
        state.counters["dug_share"] =
            static_cast<double>(dug) / static_cast<double>(pressFrames.size());
        state.counters["chunks"] = static_cast<double>(world.chunks.size());
        engine::Input::Reset();
    }
    engine::Preferences::Reset();
    engine::Paths::ResetToDefaults();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_DigToTheNextFramesMeshAndCollider)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace
