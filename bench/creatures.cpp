// The dragons' cost: 50 wandering dragons' physics step, frame update and animator pose
// together (goal: under 1 ms of a frame), and the 21 creature icons rendered in one batch (goal:
// under 100 ms for all 21 with software GL). The icon benchmark needs a GL context: run under
// Xvfb or SDL_VIDEODRIVER=offscreen; without one it is skipped.
#include "blocks/CubeBlocks.h"
#include "creatures/CreatureManager.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/RuDragonController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "platform/Display.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kHalfField = 40; // a flat floor from -40 to 39 in x and z
constexpr float kStanding = 2.0f;

struct Field {
    engine::Engine engine;
    World* world = nullptr;
    CreatureManager* manager = nullptr;
    std::vector<RuDragonController*> dragons;
    std::vector<glm::vec3> starts;

    explicit Field(int count) {
        engine::Random::InitState(3);
        world = &engine::GameObject::Create("World")->AddComponent<World>();
        for (int x = -kHalfField; x < kHalfField; x += 10)
            for (int z = -kHalfField; z < kHalfField; z += 10)
                world->CreateChunk(x, 0, z);
        for (int x = -kHalfField; x < kHalfField; ++x)
            for (int z = -kHalfField; z < kHalfField; ++z) {
                world->SetBlock(x, 1, z, MakeRef<BlockGrass>());
                RuVoxel::Chunk* chunk = world->GetChunk(x, 1, z);
                chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                                   [static_cast<std::size_t>(z - chunk->worldPos.z)] = 1;
                chunk->maxHeight = 1;
            }
        for (auto& [origin, chunk] : world->chunks)
            chunk->RebuildMeshesNow();
        CreatureTemplates::RegisterMissing();
        manager = &engine::GameObject::Create("Creatures")->AddComponent<CreatureManager>();
        for (int i = 0; i < count; ++i) {
            const glm::vec3 at{static_cast<float>(i % 10) * 6.0f - 27.0f, kStanding,
                               static_cast<float>(i / 10) * 6.0f - 12.0f};
            auto record = std::make_shared<Dragon>(static_cast<Creature::CreatureType>(i % 21));
            dragons.push_back(
                dynamic_cast<RuDragonController*>(manager->SpawnCreature(at, record)));
            starts.push_back(at);
        }
        engine::Physics::SyncTransforms();
        engine.Frame(0.02f); // the dragons start
        for (RuDragonController* dragon : dragons) {
            dragon->timeSinceIdleWalkSwitch = 0.0f;
            dragon->timeBetweenIdleWalk = 1e9f; // always wandering
        }
    }

    // Wandering takes them off the floor in time; back to where they began.
    void Regather() {
        for (std::size_t i = 0; i < dragons.size(); ++i) {
            dragons[i]->transform().SetPosition(starts[i]);
            dragons[i]->NewLeg();
        }
        engine::Physics::SyncTransforms();
    }
};

void BM_WanderingDragonsStepAndFrame(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    int steps = 0;
    float walked = 0.0f;
    for (auto _ : state) {
        field.manager->OnFixedUpdate(0.02f);
        field.manager->OnUpdate(1.0f / 60.0f);
        for (RuDragonController* dragon : field.dragons)
            dragon->ponyAnim->Evaluate(1.0f / 60.0f);
        if (++steps % 600 == 0) {
            state.PauseTiming();
            walked += glm::distance(field.dragons[0]->transform().position(), field.starts[0]);
            field.Regather();
            state.ResumeTiming();
        }
    }
    state.counters["dragons"] = static_cast<double>(field.dragons.size());
    // How far the first dragon got in each 600 steps, to show they really walk.
    state.counters["walked"] = steps >= 600 ? walked / static_cast<float>(steps / 600) : 0.0f;
}

void BM_CreatureIconsInOneBatch(benchmark::State& state) {
    engine::Engine engine;
    auto display = platform::Display::Open({"creature icons", 640, 360, true, false});
    if (!display) {
        state.SkipWithError("no GL context (run under Xvfb)");
        return;
    }
    CreatureTemplates::RegisterMissing();
    auto& manager = engine::GameObject::Create("Creatures")->AddComponent<CreatureManager>();
    engine::Camera& camera = CreatureManager::AddIconCamera(engine.scenes().activeScene());
    auto& image = engine::ui::CreateWidget("Icon", nullptr).AddComponent<engine::ui::RawImage>();
    for (auto _ : state) {
        for (int kind = 0; kind < Creature::kindCount; ++kind)
            manager.CreateMenuIcon(camera, image,
                                   Dragon(static_cast<Creature::CreatureType>(kind)));
        display->WaitForGpu();
    }
    state.counters["icons"] = Creature::kindCount;
}

} // namespace

BENCHMARK(BM_WanderingDragonsStepAndFrame)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreatureIconsInOneBatch)->Unit(benchmark::kMillisecond);
