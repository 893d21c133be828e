/*
 * Builds two objects in the given scene, one that plays sounds and one that holds the clips, and
 * returns the controller with its clips already assigned.
 */
#include "game/GameSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/AudioManager.h"
#include "game/GameAudioController.h"
#include "game/audio/SoundLibrary.h"

namespace GameSounds {

GameAudioController& Add(engine::Scene& scene) {
    SoundLibrary::RegisterSounds();
    engine::GameObject* pool = engine::GameObject::Create("Audio Pool", scene);
    // AudioManager takes the sources in this order.
    pool->AddComponent<engine::AudioSource>();
    pool->AddComponent<engine::AudioSource>();
    // Added last, so both sources are already on the object when the manager joins it.
    pool->AddComponent<AudioManager>();
    engine::GameObject* sounds = engine::GameObject::Create("Game Sounds", scene);
    auto& controller = sounds->AddComponent<GameAudioController>();
    SoundLibrary::AssignClips(controller);
    return controller;
}

} // namespace GameSounds
