#pragma once

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

// The pony made of painted boxes, as the blocks are: a chestnut pony with a golden mane and
// tail, a pale muzzle and dark hooves. Joints under the model's root, named for the animator's
// clips: "Body"; on it "Neck" > "Head" (with the forelock and the ears), "Tail", and the legs
// "LegFL", "LegFR", "LegBL", "LegBR", each with its hoof. It stands with its hooves 0.5 below
// its root, as the dragons do, looks along +z, and is about 1.7 high and 1.8 long. The meshes
// are built once and shared by every pony.
namespace PonyModel {

struct Rig {
    engine::GameObject* root = nullptr;
    engine::MeshRenderer* body = nullptr; // the visibility test's renderer
    engine::GameObject* back = nullptr;   // where the hearts rise from
};

Rig Build(engine::GameObject& parent);

} // namespace PonyModel
