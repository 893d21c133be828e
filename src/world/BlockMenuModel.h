#pragma once

#include "world/Block.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
} // namespace engine

// A block drawn on its own, as its chunk would draw it with nothing around it: the menu model
// of catalogue entries whose look is their block.
namespace BlockMenuModel {

// The block's faces centred on the origin. Whatever the block spawns while it is meshed (a
// door's model, a fence's place in the post list) is removed again before this returns.
std::shared_ptr<engine::Mesh> MeshOf(Block& block);
// The material of the chunk mesh the block belongs to (solid, water, transparent or no-walk).
const std::shared_ptr<engine::Material>& MaterialOf(Block& block);
// Every material MaterialOf gives.
std::vector<std::shared_ptr<engine::Material>> Materials();
// An object under `parent` (null: the scene root) showing the block.
engine::GameObject* Create(Block& block, engine::GameObject* parent);

} // namespace BlockMenuModel
