/*
 * Each Update first lets Decide pick a target angle from the player's distance, then turns the
 * hinge towards it at a fixed rate, so a door can reverse halfway through a swing.
 */
#include "blocks/DoorSwing.h"

#include "blocks/PlayerLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <glm/geometric.hpp>

void DoorSwing::Update() {
    Decide();
    // 90 degrees in 0.3 s is 300 per second; the clamps below stop exactly on the target.
    float step = openAngle / swingSeconds * engine::Time::deltaTime();
    angle_ = targetAngle_ > angle_ ? std::min(targetAngle_, angle_ + step)
                                   : std::max(targetAngle_, angle_ - step);
    if (hinge)
        hinge->SetLocalEulerAngles({0.0f, angle_, 0.0f});
}

void DoorSwing::Decide() {
    std::optional<glm::vec3> player = PlayerLocator::PlayerPosition();
    if (!player)
        return;
    float distance = glm::distance(transform().position(), *player);
    if (!open_ && distance < openDistance) {
        open_ = true;
        // The leaf lies in the model's z-y plane; it swings to the side the player is not on.
        bool playerOnPlus = transform().InverseTransformPoint(*player).x >= 0.0f;
        // The side is chosen once, on opening, so walking through does not swing the leaf back.
        targetAngle_ = playerOnPlus ? -openAngle : openAngle;
    } else if (open_ && distance > closeDistance) {
        open_ = false;
        targetAngle_ = 0.0f;
    }
}
