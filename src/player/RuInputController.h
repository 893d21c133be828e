#pragma once

#include "engine/core/Component.h"
#include "engine/input/Key.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RayHit.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine
class PlayerController;

// The per-frame button handler of the game scene, run first in the player's frame. It reads
// the buttons whatever the focus guards say; movement and look apply those guards themselves.
class RuInputController : public engine::Component {
public:
    static constexpr float timeBeforeFireCheck = 0.5f;
    static constexpr float fireReach = 17.0f;
    // The debug key that erases every preference. It is read only when the game was started
    // with --debug-keys: on a desktop keyboard one stray press would wipe a child's unlocks,
    // settings and progress.
    static constexpr engine::Key resetKey = engine::Key::F12;
    static inline bool debugKeys = false;

    engine::LayerMask raycastMask = engine::Layers::kAll;
    PlayerController* playerController = nullptr;
    engine::Camera* mainCam = nullptr;
    engine::GameObject* dismountButton = nullptr;
    engine::GameObject* fireButton = nullptr;
    float fireTime = 0.0f;

    void OnUpdate(float dt);
    // The nearest hit of the ray through the screen centre, skipping the player's own body (see
    // ForwardRay).
    bool RaycastForwardWithoutSelf(float maxDistance, engine::RayHit& hit, bool placing) const;

private:
    void DigStep();
    void PlaceStep();
    void FireStep(float dt);
    void DismountStep();
    void FlyStep();
    void ResetStep();
};
