/*
 * Hands the configured velocity to the object's Rigidbody once at start, or logs a warning when
 * there is none.
 */
#include "game/motion/DefaultVelocity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

void DefaultVelocity::Start() {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>())
        body->SetVelocity(velocity);
    else
        engine::log::Warning("ui", "DefaultVelocity on {}: no Rigidbody", gameObject().name());
}
