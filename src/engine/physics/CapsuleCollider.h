#pragma once

#include "engine/physics/Collider.h"

#include <glm/vec3.hpp>

namespace engine {

// A capsule along the object's up axis; `height` includes both caps. The radius scales with
// the larger horizontal scale, the height with the vertical one.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                             glm::vec3 center = glm::vec3(0.0f));

    float radius() const { return radius_; }
    float height() const { return height_; }
    void SetSize(float radius, float height);
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);

protected:
    void ApplyScale(glm::vec3 scale) override;
    glm::vec3 LocalCenter() const override { return center_; }

private:
    float radius_;
    float height_;
    glm::vec3 center_;
};

} // namespace engine
