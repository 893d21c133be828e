#pragma once

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class ArmSwing;

// The first-person arm: a sleeve and a hand reaching in from the lower right of the view, with
// its swing and the holder where the equipped block's model hangs.
struct PlayerArm {
    engine::GameObject* arm = nullptr;
    ArmSwing* swing = nullptr;
    engine::Transform* blockHolder = nullptr;

    // Built under `parent` at the pose it keeps relative to the camera.
    static PlayerArm Build(engine::GameObject& parent);
};
