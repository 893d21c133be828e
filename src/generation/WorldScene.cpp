/*
 * Assembles the world scene from objects and components and wires them together by pointer. Build
 * makes the World first, because streaming needs its address, then the clouds, the sky, the fog
 * and the loading overlay. The helpers each add one group and return its main component, and Build
 * gathers these in Parts. The pointers in Parts do not own anything: the components belong to
 * their game objects.
 */
#include "generation/WorldScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/Loading.h"
#include "game/LoadingPanelView.h"
#include "generation/CloudController.h"
#include "generation/DayNightCycle.h"
#include "generation/LoadChunks.h"
#include "generation/SkyLook.h"
#include "generation/SkyTemplates.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "persistence/Serialization.h"
#include "world/World.h"

namespace WorldScene {
namespace {

World& AddWorld(engine::Scene& scene) {
    auto& world = engine::GameObject::Create("World", scene)->AddComponent<World>();
    world.generateChunk = TerrainGen::Generate;
    // Saved edits and the preset start area overlay the generated terrain.
    Serialization::ConnectWorld(world);
    // The templates hold plain pointers to the catalogue entries created under this object, so it
    // has to live as long as the world stamps from them.
    engine::GameObject* palette = engine::GameObject::Create("Template voxels", scene);
    WorldTemplates::Configure(world, *palette);
    return world;
}

Loading& AddLoading(engine::Scene& scene) {
    engine::GameObject* overlay = engine::GameObject::Create("Loading", scene);
    engine::GameObject* panel = engine::GameObject::Create("Loading panel", overlay);
    // Loading sits on the parent and the view on the panel below it, so switching the panel off
    // does not switch Loading off with it.
    auto& loading = overlay->AddComponent<Loading>();
    loading.loadingPanel = panel;
    panel->AddComponent<LoadingPanelView>().loading = &loading;
    return loading;
}

DayNightCycle& AddSky(engine::Scene& scene, engine::Camera& camera) {
    engine::GameObject* sun = engine::GameObject::Create("Directional Light", scene);
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun->AddComponent<engine::Light>(engine::LightType::Directional, 1.0f);
    light.color = {1.0f, 0.97f, 0.9f};
    SkyTemplates::SkyBodyParts body =
        SkyTemplates::SkyBody(engine::GameObject::Create("Sky", scene));
    body.body->transform().SetEulerAngles(skyBodyStart);
    engine::GameObject* cycleObject = engine::GameObject::Create("Day Night Cycle", scene);
    auto& cycle = cycleObject->AddComponent<DayNightCycle>();
    // The cycle and the look keep plain pointers to the camera, the sun light and the sky body, so
    // these have to outlive them.
    cycle.mainCam = &camera;
    cycle.directionalLight = &light;
    cycle.celestialBody = &body.body->transform();
    auto& look = cycleObject->AddComponent<SkyLook>();
    look.cycle = &cycle;
    look.sunLight = &light;
    look.stars = body.stars;
    return cycle;
}

void SetFog(engine::Camera& camera) {
    engine::RenderSettings::fog = true;
    // With a view distance of 90 the fog starts at 40.5 and is complete at 82, 8 short of the edge
    // where the land ends.
    engine::RenderSettings::fogStartDistance = viewDistance * 0.45f;
    engine::RenderSettings::fogEndDistance = viewDistance - 8.0f;
    // Far enough for the clouds and the sky body, which the fog leaves alone.
    camera.farClipPlane = 320.0f;
}

} // namespace

Parts Build(engine::Scene& scene, engine::GameObject& viewpoint, engine::Camera& camera) {
    Parts parts;
    parts.world = &AddWorld(scene);
    parts.loadChunks = &viewpoint.AddComponent<LoadChunks>();
    parts.loadChunks->world = parts.world;
    parts.clouds = &engine::GameObject::Create("Clouds", scene)->AddComponent<CloudController>();
    parts.clouds->CloudPrefabs = SkyTemplates::Clouds();
    parts.clouds->RainCloudPrefabs = SkyTemplates::RainClouds();
    parts.clouds->playerTran = &viewpoint.transform();
    parts.dayNightCycle = &AddSky(scene, camera);
    SetFog(camera);
    parts.loading = &AddLoading(scene);
    return parts;
}

} // namespace WorldScene
