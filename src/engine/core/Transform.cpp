/*
 * Works out world position, rotation and scale from local values by walking up the parents at each
 * call, with nothing cached. Setters for world values convert them into the parent's space and
 * store only local ones, raising version_ as they do. The hierarchy itself lives in the
 * GameObject: parent, children and sibling order are read through owner_, and SetParent passes
 * ownership of the object from its old place to its new one.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

float Wrap360(float degrees) {
    // fmod keeps the sign: 725 becomes 5, while -90 stays -90 and needs the added turn to become
    // 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace

glm::quat EulerToQuaternion(const glm::vec3& degrees) {
    glm::vec3 radians = glm::radians(degrees);
    glm::quat yaw = glm::angleAxis(radians.y, glm::vec3(0, 1, 0));
    glm::quat pitch = glm::angleAxis(radians.x, glm::vec3(1, 0, 0));
    glm::quat roll = glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    // Applied to a vector, roll acts first, then pitch, then yaw. QuaternionToEuler takes matrices
    // apart by this same order.
    return yaw * pitch * roll;
}

glm::vec3 QuaternionToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element just past 1, where asin would return NaN.
    float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // Both atan2 calls below rely on a common factor cos(pitch), which fades to zero near 90
    // degrees; the limit is a pitch of about 89.74. Past it, pitch 90 with yaw 30 and roll 10
    // comes back as yaw 20 and roll 0, the same rotation.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll and yaw turn about the same axis; keep it all in yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    float length = glm::length(direction);
    // Too short to normalise, so the result is the identity; glm's constructor takes w first.
    if (length < 1e-6f)
        return glm::quat(1, 0, 0, 0);
    glm::vec3 forward = direction / length;
    glm::vec3 right = glm::cross(up, forward);
    // The cross product vanishes when up is parallel to forward. The substitute axis is X unless
    // forward lies close to X, so it cannot be parallel too.
    if (glm::length(right) < 1e-6f)
        right = glm::cross(std::abs(forward.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1),
                           forward);
    right = glm::normalize(right);
    // The given up need not be perpendicular to forward; this one is, and it has unit length
    // because both factors do.
    glm::vec3 trueUp = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, trueUp, forward));
}

glm::vec3 Transform::localEulerAngles() const {
    return QuaternionToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuaternion(degrees);
    ++version_;
}

glm::vec3 Transform::position() const {
    const Transform* up = parent();
    // The parent's full matrix applies, scale included: local x 3 under a parent at x 10 with
    // scale 2 is world x 16.
    return up ? up->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return QuaternionToEuler(rotation());
}

glm::vec3 Transform::lossyScale() const {
    const Transform* up = parent();
    // Multiplied per axis without regard to rotation, so it is only approximate below a rotated
    // child of an unevenly scaled parent.
    return up ? up->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* up = parent();
    localPosition_ = up ? up->InverseTransformPoint(position) : position;
    ++version_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* up = parent();
    // World is parent times local, so the parent's inverse has to stand on the left.
    localRotation_ = up ? glm::inverse(up->rotation()) * rotation : rotation;
    ++version_;
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuaternion(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

void Transform::Rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    localRotation_ = localRotation_ * EulerToQuaternion(localEulerDegrees);
    ++version_;
}

glm::mat4 Transform::localMatrix() const {
    // Built as translation times rotation times scale, so a point is scaled first and moved last.
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), localPosition_);
    matrix *= glm::mat4_cast(localRotation_);
    return glm::scale(matrix, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* up = parent();
    return up ? up->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    // Only rotation is undone, so position and scale have no effect and the length is kept.
    return glm::inverse(rotation()) * world;
}

Transform* Transform::parent() const {
    GameObject* up = owner_.parent();
    return up ? &up->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    // Returning here keeps the sibling position and version_ unchanged.
    if (target == owner_.parent())
        return;
    // IsChildOf also counts the object itself, so this covers parenting to itself.
    assert(!(newParent && newParent->IsChildOf(*this)) && "an object cannot be its own ancestor");
    // Read before Detach, because these values depend on the old parent.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    // Holds the only ownership of this very object until it is adopted below.
    std::unique_ptr<GameObject> self = owner_.Detach();
    if (target) {
        target->AdoptChild(std::move(self), static_cast<int>(target->children().size()));
    } else {
        owner_.scene_->AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent scale of 2 is stored as 3.
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        localScale_ = worldScale / parentScale;
        ++version_;
    }
    // Comes last, when the new parent is in place.
    owner_.RefreshActiveInHierarchy();
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = owner_.children();
    assert(index >= 0 && index < static_cast<int>(children.size()));
    return &children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    return owner_.SiblingIndex();
}

void Transform::SetSiblingIndex(int index) {
    owner_.MoveToSiblingIndex(index);
}

void Transform::SetAsLastSibling() {
    // An index far beyond real sibling counts; this relies on MoveToSiblingIndex taking it as the
    // last place.
    owner_.MoveToSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this object, so a transform counts as a child of itself.
    for (const Transform* node = this; node; node = node->parent())
        if (node == &ancestor)
            return true;
    return false;
}

} // namespace engine
