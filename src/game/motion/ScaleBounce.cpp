/*
 * Pulses the object's scale with a coroutine. StartBounce stops any earlier cycle and launches
 * Cycle, which repeats grow, shrink, settle and pause. The phases share one timer, whose fraction
 * goes to SetScale. StopBounce ends the routine and clears the handle that bouncing checks with
 * the scheduler.
 */
#include "game/motion/ScaleBounce.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

void ScaleBounce::Start() {
    if (start)
        StartBounce();
}

void ScaleBounce::StartBounce() {
    StopBounce();
    cycle_ = StartRoutine(Cycle());
}

void ScaleBounce::StopBounce() {
    if (cycle_)
        StopRoutine(cycle_);
    cycle_ = {};
}

bool ScaleBounce::bouncing() const {
    return cycle_ && engine::Engine::Current().scheduler().IsRunning(cycle_);
}

void ScaleBounce::SetScale(const glm::vec3& from, const glm::vec3& to, float fraction) {
    transform().SetLocalScale(glm::mix(from, to, fraction));
}

engine::Routine ScaleBounce::Cycle() {
    for (;;) {
        float t = 0.0f;
        while (t < bounceTime) {
            // Clamping makes the last step land exactly on bounceTime, so largeScale is fully
            // reached and the loop ends.
            t = std::clamp(t + engine::Time::deltaTime(), 0.0f, bounceTime);
            SetScale(normalScale, largeScale, t / bounceTime);
            co_await engine::NextFrame{};
        }
        // Shrinking runs from large towards small, so a small scale below normal overshoots.
        while (t > 0.0f) {
            t = std::clamp(t - engine::Time::deltaTime(), 0.0f, bounceTime);
            SetScale(smallScale, largeScale, t / bounceTime);
            co_await engine::NextFrame{};
        }
        // The shrink left t at exactly zero, so settling starts from smallScale; a bounceTime of
        // 1.2 gives it 0.6 s.
        const float settle = bounceTime / 2.0f;
        while (t < settle) {
            t = std::clamp(t + engine::Time::deltaTime(), 0.0f, settle);
            SetScale(smallScale, normalScale, t / settle);
            co_await engine::NextFrame{};
        }
        co_await engine::WaitForSeconds{waitTime};
    }
}
