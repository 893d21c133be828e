// The start area a new world begins with: the preset chunks around the start position, on the
// generated terrain.

#include "app/demos/DemoStage.h"
#include "app/demos/Demos.h"
#include "blocks/BlockFence.h"
#include "engine/core/GameObject.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "persistence/Serialization.h"
#include "world/Block.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace app::demos {
namespace {

using engine::GameObject;

void BuildStartAreaDemo(engine::Scene& scene) {
    BlockFence::ClearFences();
    auto& world = GameObject::Create("World", scene)->AddComponent<World>();
    // A world of its own, so the player's saves are neither read nor written.
    world.worldName = "start-area-demo";
    Serialization::ConnectWorld(world);
    world.saveChunk = nullptr;
    world.generateChunk = TerrainGen::Generate;
    WorldTemplates::Configure(world, *GameObject::Create("Template voxels", scene));
    for (int x = -30; x <= 20; x += 10)
        for (int z = -20; z <= 30; z += 10)
            world.CreateChunk(x, 0, z);

    SetFog(daySky, 30.0f, 70.0f, 0.85f);
    AddDirectionalLight(scene, "Sun", {50.0f, 30.0f, 0.0f}, 1.0f);
    AddDemoCamera(scene, {{-4.0f, 24.0f, -12.0f}, {0.0f, 12.0f, 10.0f}},
                  {{0.0f, 14.5f, 4.0f}, {4.0f, 13.0f, 12.0f}}, 100.0f, daySky);
}

const bool registered =
    Register({"start", "the start area of a new world: the preset garden and house (word: 'close')",
              BuildStartAreaDemo});

} // namespace
} // namespace app::demos
