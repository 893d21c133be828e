/*
 * Moves an object to and fro between two end points with a coroutine. Start works out the ends
 * once through TakeEnds, and only when that succeeds does Restart launch Cycle, which awaits one
 * Move per leg with a wait after each. Move hands its interpolated position to Place, which uses
 * goToTarget just as TakeEnds did to choose between world position and anchored position.
 */
#include "game/motion/Bounce.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void Bounce::Start() {
    ready_ = TakeEnds();
    if (ready_)
        Restart();
}

// The first enabling comes before Start, which starts the cycle itself once the ends are known;
// later ones start it again from the delay.
void Bounce::OnEnable() {
    if (started() && ready_)
        Restart();
}

bool Bounce::TakeEnds() {
    if (goToTarget) {
        engine::GameObject* target = targetTransform.get();
        if (!target) {
            engine::log::Warning("ui", "Bounce on {}: no targetTransform; it stays put",
                                 gameObject().name());
            return false;
        }
        // Both ends are read once, so a target that moves later is not followed.
        startPosition = transform().position();
        targetPosition = target->transform().position();
        return true;
    }
    rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!rectTransform) {
        engine::log::Warning("ui", "Bounce on {}: not a widget and no target; it stays put",
                             gameObject().name());
        return false;
    }
    // Any offset the widget had is dropped, so its travel is measured from zero.
    rectTransform->anchoredPosition = glm::vec2(0.0f);
    startPosition = glm::vec3(0.0f);
    width = rectTransform->rect().width();
    // A width of 200 and a percent of 0.5 put the far end 100 units along x.
    targetPosition = startPosition + glm::vec3(width * percent, 0.0f, 0.0f);
    return true;
}

void Bounce::Restart() {
    // Two cycles running together would both write the position, so the old one goes first.
    if (cycle_)
        StopRoutine(cycle_);
    cycle_ = StartRoutine(Cycle());
}

void Bounce::Place(const glm::vec3& position) {
    if (goToTarget)
        transform().SetPosition(position);
    else if (rectTransform)
        rectTransform->anchoredPosition = glm::vec2(position);
}

engine::Routine Bounce::Move(glm::vec3 from, glm::vec3 to) {
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::deltaTime();
        // Despite its name, frequency is a duration: at 2, an elapsed 0.5 s gives 0.25. Zero or
        // less jumps straight to the end.
        float fraction = frequency > 0.0f ? std::min(elapsed / frequency, 1.0f) : 1.0f;
        Place(glm::mix(from, to, fraction));
        if (fraction >= 1.0f)
            co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine Bounce::Cycle() {
    co_await engine::WaitForSeconds{delay};
    for (;;) {
        co_await Move(startPosition, targetPosition);
        co_await engine::WaitForSeconds{moveWaitTime};
        co_await Move(targetPosition, startPosition);
        co_await engine::WaitForSeconds{moveBackWaitTime};
    }
}
