#pragma once

namespace engine {
class Scene;
} // namespace engine

class GameAudioController;

// The game's sound set-up, shared by the world scene and the demos that play its sounds.
namespace GameSounds {

// Registers the game's clips and adds the audio pool (the one-shot source and the rising-pitch
// source, in that order, with the AudioManager) and a "Game Sounds" object whose
// GameAudioController holds every clip.
GameAudioController& Add(engine::Scene& scene);

} // namespace GameSounds
