#pragma once

#include <cstdint>

namespace engine {

// Frame timing, written by the frame loop and read by everyone.
// During FixedUpdate deltaTime() is the fixed step, as the physics code expects.
class Time {
public:
    static float deltaTime() { return state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float fixedDeltaTime() { return state().fixedDeltaTime; }
    static double time() { return state().time; }
    static double unscaledTime() { return state().unscaledTime; }
    static double realtimeSinceStartup() { return state().unscaledTime; }
    static std::int64_t frameCount() { return state().frameCount; }
    static float timeScale() { return state().timeScale; }
    static void SetTimeScale(float scale) { state().timeScale = scale < 0.0f ? 0.0f : scale; }
    static bool inFixedStep() { return state().inFixedStep; }

    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        double time = 0.0;
        double unscaledTime = 0.0;
        std::int64_t frameCount = 0;
        float timeScale = 1.0f;
        bool inFixedStep = false;
    };
    static State& state();
};

} // namespace engine
