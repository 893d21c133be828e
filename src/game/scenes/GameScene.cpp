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
#include "persistence/Serialization.h"
#include "player/PlayerScene.h"
#include "world/World.h"

namespace GameScenes {
namespace {

using engine::GameObject;

struct Sky {
    engine::Camera* camera;
    engine::Light* sun;
    engine::Transform* body;
};

Sky AddSky(engine::Scene& scene, engine::Camera& camera) {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = GameConstants::DrawDistanceHigh * 0.5f;
    engine::RenderSettings::fogEndDistance = GameConstants::DrawDistanceHigh;
    GameObject* sun = GameObject::Create("Directional Light", scene);
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    auto& light = sun->AddComponent<engine::Light>(engine::LightType::Directional, 1.0f);
    GameObject* body = GameObject::Create("Celestial Body", scene);
    // The settings put the far clipping distance of the chosen quality.
    camera.farClipPlane = static_cast<float>(GameConstants::DrawDistanceHigh);
    auto& music = camera.gameObject().AddComponent<engine::AudioSource>();
    music.SetClip(engine::Resources::Load<engine::AudioClip>(SoundLibrary::music));
    music.SetLoop(true);
    music.playOnAwake = true;
    return {&camera, &light, &body->transform()};
}

World& AddWorld(engine::Scene& scene) {
    GameObject* object = GameObject::Create("World", scene);
    World& world = object->AddComponent<World>();
    world.generateChunk = TerrainGen::Generate;
    // Without it a child's building would be generated away at the next visit.
    Serialization::ConnectWorld(world);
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
    GameObject* managerObject = GameObject::Create("Game Manager", scene);
    auto& manager = managerObject->AddComponent<GameManager>();
    PlayerScene::Parts player =
        PlayerScene::Build(scene, world, [home = engine::Weak<GameManager>(&manager)] {
            if (home)
                home->Home();
        });
    Sky sky = AddSky(scene, *player.rig.camera);
    auto& streaming = player.rig.body->AddComponent<LoadChunks>();
    streaming.world = &world;

    GameObject* daylight = GameObject::Create("Day Night Cycle", scene);
    auto& cycle = daylight->AddComponent<DayNightCycle>();
    cycle.mainCam = sky.camera;
    cycle.directionalLight = sky.sun;
    cycle.celestialBody = sky.body;

    manager.world = &world;
    manager.playerController = player.rig.player;
    manager.settingsController = player.settings.settings;
    manager.loadChunks = &streaming;
    manager.dayNightCycle = &cycle;
    manager.audioController = &AddSounds(scene);
    AddLoadingOverlay(scene);
}

} // namespace GameScenes
