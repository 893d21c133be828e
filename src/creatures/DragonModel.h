#pragma once

#include "creatures/Creature.h"

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

// The dragon made of painted boxes, as the blocks are: a jointed rig whose joints are scene
// objects named for the animator's clips. Under the model's root: "Body" with the belly and the
// back spines; on it "Neck" > "Head" > "Jaw" (and "Mouth", where the fire comes out), the tail
// "Tail1" > ... > "Tail4", the legs "LegFL", "LegFR", "LegBL", "LegBR" and the wings "WingL" and
// "WingR". The model stands with its feet 0.5 below its root and looks along +z; it is about
// 1.4 high and 3 long. The meshes of a kind are built once and shared by all its dragons.
namespace DragonModel {

inline constexpr float feetBelowRoot = 0.5f;

struct Rig {
    engine::GameObject* root = nullptr;
    engine::MeshRenderer* body = nullptr; // the visibility test's renderer
    engine::GameObject* mouth = nullptr;
};

// Null root for a type outside the enumeration.
Rig Build(engine::GameObject& parent, Creature::CreatureType type);

} // namespace DragonModel
