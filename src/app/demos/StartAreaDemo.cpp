// The start area a new world begins with: the preset chunks around the start position, on the
// generated terrain.

#include "app/demos/Demos.h"
#include "blocks/BlockFence.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "persistence/Serialization.h"
#include "world/Block.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <algorithm>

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

    const glm::vec4 sky{0.51171875f, 0.765625f, 0.921875f, 1.0f};
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = sky;
    engine::RenderSettings::fogStartDistance = 30.0f;
    engine::RenderSettings::fogEndDistance = 70.0f;
    engine::RenderSettings::ambientIntensity = 0.85f;
    GameObject* sun = GameObject::Create("Sun", scene);
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    sun->AddComponent<engine::Light>(engine::LightType::Directional, 1.0f);
    GameObject* eye = GameObject::Create("Main Camera", scene);
    eye->SetTag("MainCamera");
    const auto& words = Arguments();
    if (std::find(words.begin(), words.end(), "close") != words.end()) {
        eye->transform().SetPosition({0.0f, 14.5f, 4.0f});
        eye->transform().LookAt({4.0f, 13.0f, 12.0f});
    } else {
        eye->transform().SetPosition({-4.0f, 24.0f, -12.0f});
        eye->transform().LookAt({0.0f, 12.0f, 10.0f});
    }
    auto& camera = eye->AddComponent<engine::Camera>();
    camera.farClipPlane = 100.0f;
    camera.backgroundColor = sky;
}

const bool registered =
    Register({"start", "the start area of a new world: the preset garden and house (word: 'close')",
              BuildStartAreaDemo});

} // namespace
} // namespace app::demos
