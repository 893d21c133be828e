#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

class GameAudioController;

// The resource paths of the game's sounds, made once at start-up by RegisterSounds. Scenes look
// them up with engine::Resources::Load<engine::AudioClip>.
class SoundLibrary {
public:
    static constexpr std::string_view footstepPrefix = "Sounds/Footstep"; // + variant number
    static constexpr std::string_view place = "Sounds/Place";
    static constexpr std::string_view remove = "Sounds/Remove";
    static constexpr std::string_view hatch = "Sounds/Hatch";
    static constexpr std::string_view enterWater = "Sounds/EnterWater";
    static constexpr std::string_view leaveWater = "Sounds/LeaveWater";
    static constexpr std::string_view land = "Sounds/Land";
    static constexpr std::string_view birdSong = "Sounds/BirdSong";
    // The main camera's music loop.
    static constexpr std::string_view music = "Sounds/Music";

    // Makes every clip and registers it; later calls do nothing.
    static void RegisterSounds();
    // Every registered clip, the loops first.
    static std::vector<std::shared_ptr<engine::AudioClip>> Clips();
    // Gives the controller every registered clip (what the world scene sets up).
    static void AssignClips(GameAudioController& controller);
};
