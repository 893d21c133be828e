/*
 * Meshes a single block outside the world and wraps the result in a scene object. Create combines
 * MeshOf, which has the block draw itself into a temporary chunk and then recentres and completes
 * the mesh, with MaterialOf, which picks one of four materials shared by all models.
 */
#include "world/BlockMenuModel.h"

#include "blocks/BlockWater.h"
#include "engine/core/GameObject.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "world/Chunk.h"
#include "world/MeshData.h"

namespace BlockMenuModel {

namespace {

// Above the bottom layer, so the block shows every side; far from any world, so a fence finds
// no post to link to.
constexpr int kCell = 5;
constexpr int kCellY = 1;
const WorldPos kFarAway{1 << 24, 0, 1 << 24};

// The order matters: the block is meshed while the chunk exists, then OnDestroy removes what it
// spawned, and only then does the chunk go. The mesh data is a separate value and survives both.
MeshData MeshAlone(Block& block) {
    engine::GameObject* holder = engine::GameObject::Create("Model chunk");
    auto& chunk = holder->AddComponent<RuVoxel::Chunk>();
    chunk.worldPos = kFarAway;
    MeshData data;
    block.BlockData(&chunk, kCell, kCellY, kCell, &data);
    block.OnDestroy();
    engine::DestroyImmediate(holder);
    return data;
}

} // namespace

std::shared_ptr<engine::Mesh> MeshOf(Block& block) {
    MeshData data = MeshAlone(block);
    const glm::vec3 centre(kCell, kCellY, kCell);
    // Moves the block from its cell to the origin: a cube corner at (5.5, 1.5, 5.5) becomes (0.5,
    // 0.5, 0.5).
    for (glm::vec3& vertex : data.vertices)
        vertex -= centre;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(data.vertices);
    mesh->SetTriangles(data.triangles);
    mesh->SetUVs(data.uv);
    if (block.IsWater())
        // Alone it has no depth below it; a model shows water as a child pictures it.
        data.colors.assign(data.vertices.size(), BlockWater::DepthColour(3.0f));
    // Colours are per vertex, so a list of another length, such as an empty one, is left out.
    if (data.colors.size() == data.vertices.size())
        mesh->SetColors(data.colors);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

namespace {

struct KindMaterials {
    std::shared_ptr<engine::Material> solid = engine::Materials::SolidBlocks();
    std::shared_ptr<engine::Material> water = engine::Materials::Water();
    std::shared_ptr<engine::Material> transparent = engine::Materials::WalkableTransparent();
    std::shared_ptr<engine::Material> noWalk = engine::Materials::NoWalk();
};

// The materials are fetched on the first call and kept for the rest of the run, so the references
// MaterialOf returns stay valid.
const KindMaterials& Shared() {
    static const KindMaterials materials;
    return materials;
}

} // namespace

const std::shared_ptr<engine::Material>& MaterialOf(Block& block) {
    const KindMaterials& m = Shared();
    // Water is tested first, so it gets its own material whatever it answers about transparency.
    if (block.IsWater())
        return m.water;
    if (!block.IsTransparent())
        return m.solid;
    return block.ShouldCollide() ? m.transparent : m.noWalk;
}

std::vector<std::shared_ptr<engine::Material>> Materials() {
    const KindMaterials& m = Shared();
    return {m.solid, m.water, m.transparent, m.noWalk};
}

// Each call builds a new mesh, while the material is shared; changing it on one model would affect
// the others.
engine::GameObject* Create(Block& block, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create("Block model", parent);
    object->AddComponent<engine::MeshFilter>().SetMesh(MeshOf(block));
    object->AddComponent<engine::MeshRenderer>(MaterialOf(block));
    return object;
}

} // namespace BlockMenuModel
