/*
 * Turns a creature toward a heading, tests for ground below it and puts a dropping on the block it
 * stands on. Nothing is remembered between calls: the caller keeps the legs and timers and calls
 * again on its next step while a turn is unfinished or a dropping was refused.
 */
#include "creatures/WanderSteps.h"

#include "blocks/BlockPoop.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "world/Terrain.h"

#include <cmath>

namespace WanderSteps {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
// The dung ray reaches this far into the block under the feet.
constexpr float kDungReachBelowFeet = 0.25f;

} // namespace

bool NoGroundBelow(const engine::Transform& body, engine::LayerMask layers) {
    // The ray starts half a unit up, so a body whose origin lies level with the ground still finds
    // it.
    return !engine::Physics::Raycast(body.position() + kUp * 0.5f, kDown,
                                     engine::Physics::kInfinity, layers)
                .has_value();
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the remainder is -340, which becomes 20: the short way round.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta <= -180.0f)
        delta += 360.0f;
    return delta;
}

bool TurnTowardHeading(engine::Transform& body, float targetYaw, float rotationSpeed, float dt) {
    const float yaw = body.eulerAngles().y;
    const float delta = DeltaAngle(yaw, targetYaw);
    if (std::abs(delta) <= headingTolerance)
        return false;
    const float step = rotationSpeed * dt * 60.0f;
    // With rotationSpeed 3 and dt 0.02 a step is 3.6 degrees. A smaller rest snaps to the target,
    // so the body cannot swing past it.
    const float next = std::abs(delta) <= step ? targetYaw : yaw + std::copysign(step, delta);
    body.SetEulerAngles({0.0f, next, 0.0f});
    return true;
}

bool PlaceDropping(const engine::Transform& body, const engine::CharacterController* controller,
                   std::string_view name) {
    const glm::vec3 at = body.position();
    float feet = at.y - 0.5f;
    if (controller)
        feet = at.y + controller->center().y - controller->height() * 0.5f;
    // A capsule centred on the origin and 2 high has its feet 1 below, giving a reach of 1.25.
    const float reach = at.y - feet + kDungReachBelowFeet;
    for (const engine::RayHit& hit :
         engine::Physics::RaycastAll(at, kDown, reach, engine::Layers::kAll, true)) {
        if (hit.collider == controller)
            continue;
        if (!Terrain::SetBlockFromUser(hit, MakeRef<BlockPoop>(), false))
            return false;
        const WorldPos cell = Terrain::GetBlockPos(hit, false);
        engine::log::Info("creatures", "{} left a dropping on the block at ({}, {}, {})", name,
                          cell.x, cell.y, cell.z);
        return true;
    }
    return false;
}

} // namespace WanderSteps
