#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class Scene;
}
class GameAudioController;

// A scene that plays the game's sounds in turn over the music and the bird song, for hearing
// them without playing: footsteps, placing, digging, landing, water, a rising chime run, a
// hatching. The run takes cycleSeconds and repeats.
class SoundDemo : public engine::Component {
public:
    static constexpr float cycleSeconds = 6.0f;

    // Builds the demo's objects in the scene: the sound pool, the sound events with every
    // registered clip, a main camera playing the music, and the demo itself.
    static void Build(engine::Scene& scene);

    GameAudioController* controller = nullptr;

    void Update() override;

private:
    struct Cue {
        float at;
        const char* what;
        void (*action)();
    };
    static const std::vector<Cue>& Cues();

    // The name of the sound last started, in large letters mid-screen.
    void ShowLabel() const;

    float elapsed_ = 0.0f;
    std::size_t next_ = 0;
    const char* showing_ = "";
};
