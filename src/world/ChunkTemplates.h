#pragma once

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
} // namespace engine

// The chunk object and its three child mesh objects, as the world scene uses them. Each builder
// has the shape of an engine::Resources::Factory.
namespace ChunkTemplates {

// Name of the physics layer of the no-walk collider: targeting rays hit it, nothing that moves
// collides with it.
inline constexpr const char* noWalkLayerName = "NoWalk";
// The layer, named and set to collide with nothing on first use.
int NoWalkLayer();

// Chunk component, mesh holder and renderer with the solid block material, mesh collider; its
// child templates are the three below.
engine::GameObject* Chunk(engine::GameObject* parent);
// Mesh holder and renderer with the water material.
engine::GameObject* Water(engine::GameObject* parent);
// Mesh holder and renderer with the blended block material.
engine::GameObject* Transparent(engine::GameObject* parent);
// Mesh holder and renderer with the cut-out material, and its own collider on the no-walk layer.
engine::GameObject* NoWalk(engine::GameObject* parent);

// The materials of the four mesh kinds, shared by every chunk.
std::vector<std::shared_ptr<engine::Material>> Materials();

// Drops the render and collider meshes of the chunk's direct children, before it is destroyed.
void ReleaseChildMeshes(engine::GameObject& chunk);

} // namespace ChunkTemplates
