#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/AudioManager.h"
#include "game/GameAudioController.h"
#include "game/GameConstants.h"
#include "game/GameManager.h"
#include "game/Loading.h"
#include "game/LoadingPanelView.h"
#include "game/audio/SoundLibrary.h"
#include "game/scenes/GameScenes.h"
#include "generation/DayNightCycle.h"
#include "generation/LoadChunks.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "world/World.h"

namespace GameScenes {
namespace {

using engine::GameObject;

struct Sky {
    engine::Camera* camera;
    engine::Light* sun;
    engine::Transform* body;
};

// Until the player's controller carries it, the camera looks out over the land from above the
// player's saved place.
Sky AddSky(engine::Scene& scene, GameObject& player) {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = GameConstants::DrawDistanceHigh * 0.5f;
    engine::RenderSettings::fogEndDistance = GameConstants::DrawDistanceHigh;
    GameObject* sun = GameObject::Create("Directional Light", scene);
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    auto& light = sun->AddComponent<engine::Light>(engine::LightType::Directional, 1.0f);
    GameObject* body = GameObject::Create("Celestial Body", scene);

    GameObject* eye = GameObject::Create("Main Camera", &player);
    eye->SetTag("MainCamera");
    eye->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    eye->transform().SetEulerAngles({28.0f, 0.0f, 0.0f});
    auto& camera = eye->AddComponent<engine::Camera>();
    camera.farClipPlane = static_cast<float>(GameConstants::DrawDistanceHigh);
    auto& music = eye->AddComponent<engine::AudioSource>();
    music.SetClip(engine::Resources::Load<engine::AudioClip>(SoundLibrary::music));
    music.SetLoop(true);
    music.playOnAwake = true;
    return {&camera, &light, &body->transform()};
}

GameObject& AddPlayer(engine::Scene& scene, const World& world) {
    GameObject* player = GameObject::Create("Player", scene);
    player->SetTag("Player");
    const std::string key = "Player" + world.worldName;
    glm::vec3 saved{engine::Preferences::GetFloat(key + "x", 0.0f),
                    engine::Preferences::GetFloat(key + "y", 100.0f),
                    engine::Preferences::GetFloat(key + "z", 10.0f)};
    // The camera's post sits a little above the tallest land rather than at the saved height,
    // which is where the player falls from.
    player->transform().SetPosition({saved.x, std::min(saved.y, 48.0f), saved.z - 30.0f});
    return *player;
}

World& AddWorld(engine::Scene& scene) {
    GameObject* object = GameObject::Create("World", scene);
    World& world = object->AddComponent<World>();
    world.generateChunk = TerrainGen::Generate;
    GameObject* palette = GameObject::Create("Block Palette", object);
    WorldTemplates::Configure(world, *palette);
    return world;
}

GameAudioController& AddSounds(engine::Scene& scene) {
    SoundLibrary::RegisterSounds();
    GameObject* pool = GameObject::Create("Audio Pool", scene);
    // The one-shot source and the rising-pitch source, in that order.
    pool->AddComponent<engine::AudioSource>();
    pool->AddComponent<engine::AudioSource>();
    pool->AddComponent<AudioManager>();
    GameObject* sounds = GameObject::Create("Game Sounds", scene);
    auto& controller = sounds->AddComponent<GameAudioController>();
    SoundLibrary::AssignClips(controller);
    return controller;
}

void AddLoadingOverlay(engine::Scene& scene) {
    GameObject* overlay = GameObject::Create("Loading", scene);
    auto& loading = overlay->AddComponent<Loading>();
    GameObject* panel = GameObject::Create("Loading Panel", overlay);
    panel->AddComponent<LoadingPanelView>().loading = &loading;
    loading.loadingPanel = panel;
}

} // namespace

void BuildGame(engine::Scene& scene) {
    AddSceneServices(scene);
    World& world = AddWorld(scene);
    GameObject& player = AddPlayer(scene, world);
    Sky sky = AddSky(scene, player);
    auto& streaming = player.AddComponent<LoadChunks>();
    streaming.world = &world;

    GameObject* daylight = GameObject::Create("Day Night Cycle", scene);
    auto& cycle = daylight->AddComponent<DayNightCycle>();
    cycle.mainCam = sky.camera;
    cycle.directionalLight = sky.sun;
    cycle.celestialBody = sky.body;

    GameObject* managerObject = GameObject::Create("Game Manager", scene);
    auto& manager = managerObject->AddComponent<GameManager>();
    manager.world = &world;
    manager.loadChunks = &streaming;
    manager.dayNightCycle = &cycle;
    manager.audioController = &AddSounds(scene);
    AddLoadingOverlay(scene);
}

} // namespace GameScenes
