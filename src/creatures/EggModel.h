#pragma once

namespace engine {
class Animator;
class GameObject;
} // namespace engine

// The dragon egg on its pedestal, made of painted boxes like the dragons: a stone pedestal, the
// egg's shadow on it, and the egg in two halves that meet at a zigzag crack. The egg's animator
// has the integer parameter "State": 2 keeps the egg whole (it rocks a little, something is
// alive inside), 1 throws the top half off and leaves the bottom half open on the pedestal.
namespace EggModel {

inline constexpr float pedestalHeight = 0.6f;
inline constexpr float eggHeight = 1.3f;

struct Parts {
    engine::GameObject* pedestal = nullptr;
    engine::GameObject* shadow = nullptr;
    engine::GameObject* egg = nullptr;
    engine::Animator* animator = nullptr;
    // On the pedestal's top, where the hatchling stands.
    engine::GameObject* top = nullptr;
};

// Under `parent`, standing on its local origin.
Parts Build(engine::GameObject& parent);

} // namespace EggModel
