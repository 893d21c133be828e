#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

// A pulse: grows from normal to large, shrinks back through small, settles at normal, pauses,
// and again, until stopped. Scales the object's own transform.
class ScaleBounce : public engine::Component {
public:
    glm::vec3 smallScale{1.0f};
    glm::vec3 normalScale{1.0f};
    glm::vec3 largeScale{2.0f};
    float bounceTime = 1.2f; // seconds to grow, and again to shrink; half of it to settle
    float waitTime = 0.2f;   // seconds of rest between pulses
    bool start = false;      // pulse from the start

    void Start() override;
    // Restarts the pulse from normal size.
    void StartBounce();
    // Leaves the scale where it is.
    void StopBounce();
    bool bouncing() const;

private:
    engine::Routine Cycle();
    void SetScale(const glm::vec3& from, const glm::vec3& to, float fraction);

    engine::RoutineHandle cycle_;
};
