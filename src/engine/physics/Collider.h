#pragma once

#include "engine/core/Component.h"
#include "engine/core/TransformStamp.h"

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace physics {
class Body;
}
class Rigidbody;

// Base of the components that give a scene object a shape in the physics world. The body is
// in the world while the component is enabled and its object active; its pose follows the
// object's transform (see Physics), its layer the object's layer.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The rigid body of this object or of its nearest ancestor that has one.
    Rigidbody* attachedRigidbody() const;

    physics::Body* body() const { return body_; }
    // Puts the body where the transform says; returns whether anything changed.
    bool SyncPose();

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // The derived collider creates the body; `owned` bodies are removed with the collider.
    void Adopt(physics::Body* body, bool owned);
    // Called by SyncPose when the object's scale changed, for shapes that scale.
    virtual void ApplyScale(glm::vec3 /*scale*/) {}
    // The shape's centre in the object's space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
    // Moves the body to the object's world pose.
    virtual void PlaceBody(glm::vec3 position, glm::quat rotation);
    glm::vec3 scale() const { return scale_; }

private:
    friend class Physics;

    // Pose and scale from the transform; whether anything changed.
    bool FollowTransform(const Transform& t);

    physics::Body* body_ = nullptr;
    bool owned_ = true;
    bool isTrigger_ = false;
    bool posed_ = false;
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale_{1.0f};
    // Most colliders (chunks, blocks) never move: their pose is only worked out again once
    // their transform or one above it changed.
    TransformStamp poseStamp_;
    int layer_ = 0;
    std::size_t registryIndex_ = 0;
};

} // namespace engine
