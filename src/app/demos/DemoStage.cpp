/*
 * Sets up what the block demos share: a floor world, global fog and ambient light, a sun and a
 * camera. Put is the one way blocks are written here, since it keeps a chunk's height records in
 * step with them. The camera chooses its view from Arguments while the scene is built, so the
 * words must be set before that.
 */
#include "app/demos/DemoStage.h"

#include "app/demos/Demos.h"
#include "blocks/CubeBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <algorithm>

namespace app::demos {

using engine::GameObject;

void Put(World& world, int x, int y, int z, BlockRef block) {
    world.SetBlock(x, y, z, std::move(block));
    RuVoxel::Chunk* chunk = world.GetChunk(x, y, z);
    // Where there is no chunk there are no height records to raise.
    if (!chunk)
        return;
    // The table is indexed by column within the chunk: x -7 in the chunk that starts at -10 is
    // index 3.
    int& height = chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                                     [static_cast<std::size_t>(z - chunk->worldPos.z)];
    // Heights only ever rise here, so writing y 0 under a block at y 1 leaves the column at 1.
    height = std::max(height, y);
    chunk->maxHeight = std::max(chunk->maxHeight, y);
}

World& CreateFloorWorld(engine::Scene& scene) {
    auto& world = GameObject::Create("World", scene)->AddComponent<World>();
    // Chunks starting at -10, 0 and 10 cover -10 to 19, the range filled below; they must exist
    // before Put can record heights.
    for (int x = -10; x <= 10; x += 10)
        for (int z = -10; z <= 10; z += 10)
            world.CreateChunk(x, 0, z);
    for (int x = -10; x < 20; ++x)
        for (int z = -10; z < 20; ++z) {
            Put(world, x, 0, z, MakeRef<BlockSnow>());
            Put(world, x, 1, z, MakeRef<BlockGrass>());
        }
    return world;
}

void SetFog(glm::vec4 sky, float fogStart, float fogEnd, float ambient) {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = sky;
    engine::RenderSettings::fogStartDistance = fogStart;
    engine::RenderSettings::fogEndDistance = fogEnd;
    engine::RenderSettings::ambientIntensity = ambient;
}

void AddDirectionalLight(engine::Scene& scene, const std::string& name, glm::vec3 angles,
                         float intensity, glm::vec3 colour) {
    GameObject* light = GameObject::Create(name, scene);
    light->transform().SetEulerAngles(angles);
    light->AddComponent<engine::Light>(engine::LightType::Directional, intensity).color = colour;
}

GameObject& AddDemoCamera(engine::Scene& scene, DemoView wide, DemoView close, float farClip,
                          glm::vec4 background) {
    GameObject* eye = GameObject::Create("Main Camera", scene);
    eye->SetTag("MainCamera");
    const auto& words = Arguments();
    const bool closeWanted = std::find(words.begin(), words.end(), "close") != words.end();
    const DemoView& view = closeWanted ? close : wide;
    eye->transform().SetPosition(view.position);
    eye->transform().LookAt(view.target);
    auto& camera = eye->AddComponent<engine::Camera>();
    camera.farClipPlane = farClip;
    camera.backgroundColor = background;
    return *eye;
}

} // namespace app::demos
