#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

namespace engine::ui {
class RectTransform;
}

// Moves its object to and fro for ever: in the world towards a target object, or (for a
// widget) sideways by a fraction of its own width.
class Bounce : public engine::Component {
public:
    engine::Weak<engine::GameObject> targetTransform;
    bool goToTarget = true;
    float frequency = 2.0f; // seconds per leg
    float moveWaitTime = 0.0f;
    float moveBackWaitTime = 0.0f;
    float delay = 0.0f;   // seconds before the first leg
    float percent = 0.5f; // of the own width, when not going to a target

    glm::vec3 startPosition{0.0f};
    glm::vec3 targetPosition{0.0f};
    float width = 0.0f;
    engine::ui::RectTransform* rectTransform = nullptr;

    void Start() override;
    void OnEnable() override;

private:
    bool TakeEnds();
    void Restart();
    engine::Routine Cycle();
    engine::Routine Move(glm::vec3 from, glm::vec3 to);
    void Place(const glm::vec3& position);

    engine::RoutineHandle cycle_;
    bool ready_ = false;
};
