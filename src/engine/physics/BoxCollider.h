#pragma once

#include "engine/physics/Collider.h"

#include <glm/vec3.hpp>

namespace engine {

// A box in the object's space, scaled with the object.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(glm::vec3 size = glm::vec3(1.0f), glm::vec3 center = glm::vec3(0.0f));

    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 size);
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);

protected:
    void ApplyScale(glm::vec3 scale) override;
    glm::vec3 LocalCenter() const override { return center_; }

private:
    glm::vec3 size_;
    glm::vec3 center_;
};

} // namespace engine
