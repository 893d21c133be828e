#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/AudioManager.h"
#include "game/GameAudioController.h"
#include "game/GameManager.h"
#include "game/audio/SoundLibrary.h"
#include "game/scenes/GameScenes.h"
#include "generation/WorldScene.h"
#include "persistence/Serialization.h"
#include "world/World.h"

#include <algorithm>

namespace GameScenes {
namespace {

using engine::GameObject;

// Until the player's controller carries the camera, the player's object is a post a little above
// the tallest land, south of the saved place, looking north over it.
void PlacePlayer(GameObject& player, const World& world) {
    const glm::vec3 saved = Serialization::GetPlayerPos(world);
    player.transform().SetPosition({saved.x, std::min(saved.y, 46.0f), saved.z - 30.0f});
}

engine::Camera& AddCamera(GameObject& player) {
    GameObject* eye = GameObject::Create("Main Camera", &player);
    eye->SetTag("MainCamera");
    eye->transform().SetEulerAngles({24.0f, 45.0f, 0.0f});
    auto& camera = eye->AddComponent<engine::Camera>();
    auto& music = eye->AddComponent<engine::AudioSource>();
    music.SetClip(engine::Resources::Load<engine::AudioClip>(SoundLibrary::music));
    music.SetLoop(true);
    music.playOnAwake = true;
    return camera;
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

} // namespace

void BuildGame(engine::Scene& scene) {
    AddSceneServices(scene);
    GameObject& player = *GameObject::Create("Player", scene);
    player.SetTag("Player");
    engine::Camera& camera = AddCamera(player);
    WorldScene::Parts parts = WorldScene::Build(scene, player, camera);
    Serialization::ConnectWorld(*parts.world);
    PlacePlayer(player, *parts.world);

    GameObject* managerObject = GameObject::Create("Game Manager", scene);
    auto& manager = managerObject->AddComponent<GameManager>();
    manager.world = parts.world;
    manager.loadChunks = parts.loadChunks;
    manager.dayNightCycle = parts.dayNightCycle;
    manager.audioController = &AddSounds(scene);
}

} // namespace GameScenes
