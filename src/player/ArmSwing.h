#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

// The first-person arm's one animation: a short downward swing played when the "Dig" trigger is
// set. Triggers are named by hashes, as the game's animators are; a trigger set mid-swing
// starts the swing again.
class ArmSwing : public engine::Component {
public:
    float duration = 0.28f;               // seconds of one swing
    float swingDegrees = 55.0f;           // how far the arm tips down at the middle of the swing
    glm::vec3 reach{0.0f, -0.04f, 0.12f}; // the arm pushes forward and down with the swing

    static int StringToHash(std::string_view name);
    void SetTrigger(int hash);

    bool swinging() const { return swinging_; }
    // 0 at rest, 1 at the deepest point of the swing.
    float Depth() const;

    void Start() override;
    void Update() override;

private:
    void ApplyPose();

    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float elapsed_ = 0.0f;
    bool swinging_ = false;
};
