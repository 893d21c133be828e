#pragma once

#include "engine/physics/CollisionFlags.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/vec3.hpp>
#include <vector>

namespace engine::physics {

struct CharacterShape {
    float radius = 0.5f;
    float height = 2.0f;      // full height, caps included; never less than 2 × radius
    glm::vec3 center{0.0f};   // capsule centre relative to the character's position
    float stepOffset = 0.3f;  // ledges up to this high are walked onto
    float slopeLimit = 45.0f; // degrees; steeper ground is a wall
    float skinWidth = 0.08f;  // gap kept between the capsule and what it touches
    float minMoveDistance = 0.001f;
};

// What the capsule touched during a move.
struct CharacterContact {
    Body* body = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

// A kinematic capsule moved by collide-and-slide against the solid bodies its layer collides
// with. A move lifts the capsule by the step offset (when it stood on the ground), slides it
// along the wanted horizontal motion, then lowers it by the lift plus any downward motion, so
// that low ledges are climbed and the capsule ends on the ground within the skin width. A
// capsule found overlapping something (a block placed into it) is pushed out first.
class CharacterMotor {
public:
    // A capsule made disabled stays out of the broadphase until its owner enables it.
    CharacterMotor(PhysicsWorld& world, const CharacterShape& shape, glm::vec3 position,
                   bool enabled = true);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    // `dt` only serves the velocity; a move shorter than the minimum move distance does nothing.
    CollisionFlags Move(glm::vec3 motion, float dt);

    glm::vec3 position() const { return position_; }
    void SetPosition(glm::vec3 position); // a teleport: no collision
    glm::vec3 velocity() const { return velocity_; }
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    const std::vector<CharacterContact>& contacts() const { return contacts_; }

    const CharacterShape& shape() const { return shape_; }
    void SetShape(const CharacterShape& shape);
    Body* body() const { return body_; }

private:
    enum class Pass { Up, Side, Down };
    struct SlideResult {
        bool walkableGround = false;
        bool steepGround = false;
    };

    SlideResult Slide(glm::vec3& position, glm::vec3 motion, Pass pass);
    float Lift(glm::vec3& position);
    void MoveFrom(glm::vec3 start, glm::vec3 motion, bool allowStep);
    void RecoverFromOverlap();
    void Record(const SweepHit& hit, glm::vec3 direction, float length, Pass pass);
    bool Walkable(glm::vec3 normal) const;
    Pose PoseAt(glm::vec3 position) const;

    PhysicsWorld& world_;
    CharacterShape shape_;
    Body* body_ = nullptr;
    glm::vec3 position_;
    glm::vec3 velocity_{0.0f};
    CollisionFlags flags_ = CollisionFlags::None;
    std::vector<CharacterContact> contacts_;
    // Set when the capsule may overlap something (placed, teleported, or a block put into it):
    // the next move first pushes it out.
    bool mayOverlap_ = true;
};

} // namespace engine::physics
