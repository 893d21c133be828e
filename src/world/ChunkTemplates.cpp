/*
 * Builds the game objects that carry a chunk's meshes: the chunk itself, and on demand its water,
 * transparent and no-walk children. The chunk builder hands the three child builders to the Chunk
 * component, which calls one when meshing first meets a block of that kind. The builders draw on
 * one set of lazily made materials. The no-walk child also depends on a physics layer that is
 * claimed by name the first time it is asked for.
 */
#include "world/ChunkTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/Chunk.h"

#include <memory>

namespace ChunkTemplates {

namespace {

// One material per mesh kind, shared by every chunk so their draws batch.
const std::shared_ptr<engine::Material>& SolidMaterial() {
    // Made on the first call and then kept for the rest of the program, so later chunks get the
    // same pointer.
    static const auto material = engine::Materials::SolidBlocks();
    return material;
}
const std::shared_ptr<engine::Material>& WaterMaterial() {
    static const auto material = engine::Materials::Water();
    return material;
}
const std::shared_ptr<engine::Material>& TransparentMaterial() {
    static const auto material = engine::Materials::WalkableTransparent();
    return material;
}
const std::shared_ptr<engine::Material>& NoWalkMaterial() {
    static const auto material = engine::Materials::NoWalk();
    return material;
}

} // namespace

std::vector<std::shared_ptr<engine::Material>> Materials() {
    return {SolidMaterial(), WaterMaterial(), TransparentMaterial(), NoWalkMaterial()};
}

namespace {

engine::GameObject* MeshObject(const char* name, engine::GameObject* parent,
                               const std::shared_ptr<engine::Material>& material) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>(material);
    return object;
}

// The first layer nobody has named, from the top, so it stays clear of the low layers that
// scenes name by hand.
int ClaimLayer() {
    // Layer 0 is never claimed by this search, which stops at 1.
    for (int layer = engine::Layers::kCount - 1; layer > 0; --layer)
        if (engine::Layers::Name(layer).empty())
            return layer;
    return engine::Layers::kCount - 1;
}

} // namespace

int NoWalkLayer() {
    int layer = engine::Layers::NameToLayer(noWalkLayerName);
    // A layer that already bears the name is returned as it stands; collisions are switched off
    // only by the call that names it.
    if (layer >= 0)
        return layer;
    layer = ClaimLayer();
    engine::Layers::SetName(layer, noWalkLayerName);
    // The loop includes the layer itself, so no-walk colliders ignore one another too.
    for (int other = 0; other < engine::Layers::kCount; ++other)
        engine::Layers::IgnoreCollision(layer, other);
    return layer;
}

engine::GameObject* Chunk(engine::GameObject* parent) {
    engine::GameObject* object = MeshObject("Chunk", parent, SolidMaterial());
    object->AddComponent<engine::MeshCollider>();
    // Chunk::Start looks up the filter and collider on this object; a missing one stays null and
    // its mesh is skipped.
    auto& chunk = object->AddComponent<RuVoxel::Chunk>();
    chunk.waterPrefab = Water;
    chunk.transparentPrefab = Transparent;
    chunk.transparentNoWalkPrefab = NoWalk;
    return object;
}

engine::GameObject* Water(engine::GameObject* parent) {
    return MeshObject("Water", parent, WaterMaterial());
}

engine::GameObject* Transparent(engine::GameObject* parent) {
    return MeshObject("Transparent", parent, TransparentMaterial());
}

engine::GameObject* NoWalk(engine::GameObject* parent) {
    engine::GameObject* object = MeshObject("Transparent No Walk", parent, NoWalkMaterial());
    object->SetLayer(NoWalkLayer());
    object->AddComponent<engine::MeshCollider>();
    return object;
}

// The chunk's own filter and collider are left alone; children without a collider, such as water,
// only lose their render mesh.
void ReleaseChildMeshes(engine::GameObject& chunk) {
    for (const auto& child : chunk.children()) {
        if (auto* filter = child->GetComponent<engine::MeshFilter>())
            filter->SetMesh(nullptr);
        if (auto* collider = child->GetComponent<engine::MeshCollider>())
            collider->ClearMesh();
    }
}

} // namespace ChunkTemplates
