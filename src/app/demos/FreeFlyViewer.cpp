/*
 * Steers a viewpoint from the keys and the mouse. Update turns before it moves, so a step follows
 * the direction chosen in the same frame. Unscaled time keeps it moving when game time is slowed
 * or stopped.
 */
#include "app/demos/FreeFlyViewer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace app::demos {
namespace {

float KeyAxis(engine::Key negative, engine::Key positive) {
    return (engine::Input::GetKey(positive) ? 1.0f : 0.0f) -
           (engine::Input::GetKey(negative) ? 1.0f : 0.0f);
}

} // namespace

void FreeFlyViewer::Start() {
    ApplyRotation();
}

void FreeFlyViewer::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    Look(dt);
    Move(dt);
}

void FreeFlyViewer::Look(float dt) {
    using engine::Key;
    // Only the key part is scaled by dt; the mouse part is applied as a turn per axis unit.
    yaw += KeyAxis(Key::Left, Key::Right) * keyLookSpeed * dt +
           engine::Input::GetAxis("Mouse X") * mouseLookDegrees;
    pitch += KeyAxis(Key::Up, Key::Down) * keyLookSpeed * dt -
             engine::Input::GetAxis("Mouse Y") * mouseLookDegrees;
    // Stopping short of 90 keeps the view from tipping over the vertical.
    pitch = std::clamp(pitch, -89.0f, 89.0f);
    ApplyRotation();
}

void FreeFlyViewer::Move(float dt) {
    using engine::Key;
    const glm::vec3 forward = head ? head->forward() : transform().forward();
    const glm::vec3 right = transform().right();
    glm::vec3 step = forward * KeyAxis(Key::S, Key::W) + right * KeyAxis(Key::A, Key::D) +
                     glm::vec3(0.0f, KeyAxis(Key::LeftControl, Key::Space), 0.0f);
    // Opposite keys cancel to zero, and a zero vector cannot be normalised.
    if (step == glm::vec3(0.0f))
        return;
    const float rate = engine::Input::GetKey(Key::LeftShift) ? fastSpeed : speed;
    // Normalising keeps W with D as fast as W alone.
    transform().Translate(glm::normalize(step) * rate * dt);
}

void FreeFlyViewer::ApplyRotation() {
    transform().SetEulerAngles({0.0f, yaw, 0.0f});
    if (head)
        head->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
}

} // namespace app::demos
