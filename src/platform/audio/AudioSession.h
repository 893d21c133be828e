#pragma once

namespace engine {
class Engine;
}

namespace platform {

// Sound for the running game: opens the default output device and makes it the engine's, and
// hooks the device's per-frame upkeep into the frame loop. Without a usable device it logs one
// line and the game runs silently (sources still keep time). Ending the session brings back
// the silent device.
class AudioSession {
public:
    explicit AudioSession(engine::Engine& engine);
    ~AudioSession();
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

    bool audible() const { return audible_; }

private:
    bool audible_ = false;
};

} // namespace platform
