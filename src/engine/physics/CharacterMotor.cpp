#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::physics {
namespace {

constexpr int kSlideIterations = 5;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// A contact whose normal points at least this much down is on the capsule's top.
constexpr float kCeiling = -0.05f;

float CapsuleHeight(const CharacterShape& shape) {
    return std::max(shape.height, 2.0f * shape.radius);
}

} // namespace

CharacterMotor::CharacterMotor(PhysicsWorld& world, const CharacterShape& shape, glm::vec3 position,
                               bool enabled)
    : world_(world), shape_(shape), position_(position) {
    body_ = world_.AddCapsule(shape_.radius, CapsuleHeight(shape_), PoseAt(position_), enabled);
}

CharacterMotor::~CharacterMotor() {
    world_.Remove(body_);
}

void CharacterMotor::SetShape(const CharacterShape& shape) {
    shape_ = shape;
    world_.SetCapsule(body_, shape_.radius, CapsuleHeight(shape_));
    world_.SetPose(body_, PoseAt(position_));
}

void CharacterMotor::SetPosition(glm::vec3 position) {
    position_ = position;
    mayOverlap_ = true;
    world_.SetPose(body_, PoseAt(position_));
}

Pose CharacterMotor::PoseAt(glm::vec3 position) const {
    return Pose{position + shape_.center};
}

bool CharacterMotor::Walkable(glm::vec3 normal) const {
    // A hair of tolerance so that a slope of exactly the limit counts as walkable.
    return normal.y >= std::cos(glm::radians(shape_.slopeLimit)) - 1e-4f;
}

void CharacterMotor::Record(const SweepHit& hit, glm::vec3 direction, float length, Pass pass) {
    contacts_.push_back({hit.body, hit.point, hit.normal, direction, length});
    if (hit.normal.y <= kCeiling)
        flags_ |= CollisionFlags::Above;
    else if ((pass == Pass::Down && hit.normal.y > 0) ||
             (pass == Pass::Side && Walkable(hit.surfaceNormal)))
        flags_ |= CollisionFlags::Below;
    else if (pass != Pass::Up)
        flags_ |= CollisionFlags::Sides;
}

// Collide and slide: move until blocked, then carry on with what is left of the motion along
// the surface, at most a few times (corners take two surfaces at once).
CharacterMotor::SlideResult CharacterMotor::Slide(glm::vec3& position, glm::vec3 motion,
                                                  Pass pass) {
    SlideResult result;
    const glm::vec3 wanted = motion;
    glm::vec3 planes[2];
    int planeCount = 0;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length < 1e-5f)
            break;
        const glm::vec3 direction = motion / length;
        const auto hit =
            world_.SweepBody(body_, PoseAt(position), direction * (length + shape_.skinWidth));
        if (!hit) {
            position += motion;
            break;
        }
        if (hit->distance <= 0)
            mayOverlap_ = true; // touching where it started: the skin gap is gone
        const float travel = std::clamp(hit->distance - shape_.skinWidth, 0.0f, length);
        position += direction * travel;
        Record(*hit, direction, length, pass);
        glm::vec3 normal = hit->normal;
        if (pass == Pass::Down && normal.y > 0) {
            if (Walkable(hit->surfaceNormal)) {
                result.walkableGround = true;
                break; // standing: no creeping down walkable slopes
            }
            result.steepGround = true;
        }
        if (pass == Pass::Side && normal.y > 0 && !Walkable(hit->surfaceNormal)) {
            // A steep slope met sideways is a wall: it must not be climbed by sliding.
            glm::vec3 flat(normal.x, 0.0f, normal.z);
            if (glm::length(flat) > 1e-4f)
                normal = glm::normalize(flat);
        }
        motion = (motion - direction * travel);
        motion -= normal * glm::dot(motion, normal);
        if (planeCount == 1 && glm::dot(motion, planes[0]) < 0) {
            // In a crease: slide along the line where the two surfaces meet.
            glm::vec3 crease = glm::cross(planes[0], normal);
            const float creaseLength = glm::length(crease);
            if (creaseLength < 1e-4f)
                break;
            crease /= creaseLength;
            motion = crease * glm::dot(motion, crease);
        }
        if (planeCount < 2)
            planes[planeCount++] = normal;
        else
            break;
        if (glm::dot(motion, wanted) <= 0)
            break; // never slide back against the wanted motion: that is jitter
    }
    return result;
}

float CharacterMotor::Lift(glm::vec3& position) {
    const auto hit =
        world_.SweepBody(body_, PoseAt(position), kUp * (shape_.stepOffset + shape_.skinWidth));
    const float lift = hit ? std::clamp(hit->distance - shape_.skinWidth, 0.0f, shape_.stepOffset)
                           : shape_.stepOffset;
    position += kUp * lift;
    return lift;
}

void CharacterMotor::MoveFrom(glm::vec3 start, glm::vec3 motion, bool allowStep) {
    glm::vec3 position = start;
    const glm::vec3 side(motion.x, 0.0f, motion.z);
    const float lift = allowStep ? Lift(position) : 0.0f;
    Slide(position, side + kUp * std::max(0.0f, motion.y), Pass::Side);
    const float down = lift + std::max(0.0f, -motion.y);
    if (down > 0) {
        SlideResult landing = Slide(position, -kUp * down, Pass::Down);
        if (lift > 0 && landing.steepGround && !landing.walkableGround) {
            // Stepped onto ground too steep to stand on: take the move again without the step.
            contacts_.clear();
            flags_ = CollisionFlags::None;
            MoveFrom(start, motion, false);
            return;
        }
    }
    position_ = position;
}

void CharacterMotor::RecoverFromOverlap() {
    mayOverlap_ = false;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 push = world_.PenetrationPush(body_, PoseAt(position_));
        const float depth = glm::length(push);
        if (depth < 1e-5f)
            break;
        // Out, and a little more, so that the next sweep starts clear.
        position_ += push * ((depth + 0.5f * shape_.skinWidth) / depth);
    }
    world_.SetPose(body_, PoseAt(position_));
}

CollisionFlags CharacterMotor::Move(glm::vec3 motion, float dt) {
    if (mayOverlap_)
        RecoverFromOverlap();
    const glm::vec3 start = position_;
    const bool wasGrounded = isGrounded();
    contacts_.clear();
    flags_ = CollisionFlags::None;
    if (glm::length(motion) < shape_.minMoveDistance) {
        velocity_ = glm::vec3(0.0f);
        return flags_;
    }
    const bool sideways = motion.x != 0 || motion.z != 0;
    MoveFrom(start, motion, wasGrounded && sideways && shape_.stepOffset > 0);
    world_.SetPose(body_, PoseAt(position_));
    velocity_ = dt > 0 ? (position_ - start) / dt : glm::vec3(0.0f);
    return flags_;
}

} // namespace engine::physics
