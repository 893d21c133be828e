// The chunk's side of the engine: writing mesh data into its mesh holders and colliders, and
// creating the child mesh objects.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "world/Block.h"
#include "world/Chunk.h"
#include "world/MergedRenderMesh.h"

#include <algorithm>
#include <glm/mat4x4.hpp>
#include <span>

namespace RuVoxel {

namespace {

// Chunk meshes are rebuilt whole on every change and read by nothing but the renderer.
void WriteMergedMesh(engine::MeshFilter& filter, const MeshData& data) {
    engine::Mesh& mesh = filter.mesh();
    mesh.releaseListsAfterUpload = true;
    MergeOptions options;
    options.seamless = true;
    options.chunkSize = {Chunk::chunkSizeX, Chunk::chunkSizeY, Chunk::chunkSizeZ};
    WriteMergedRenderMesh(data, mesh, options);
}

// Open water, level and of one tint, joins across the whole chunk; cells by the shore, which
// bob or shade, stay apart. Blended, it must not overlap itself.
void WriteWaterMesh(engine::MeshFilter& filter, const MeshData& data) {
    engine::Mesh& mesh = filter.mesh();
    mesh.releaseListsAfterUpload = true;
    WriteMergedRenderMesh(data, mesh,
                          {std::max(Chunk::chunkSizeX, Chunk::chunkSizeZ), false, true});
}

// Appends `data`'s collision lists to the combined lists, moved by `transform` into the
// collider's space.
void AppendCollision(std::vector<glm::vec3>& vertices, std::vector<std::int32_t>& triangles,
                     const MeshData& data, const glm::mat4& transform) {
    auto offset = static_cast<std::int32_t>(vertices.size());
    for (const glm::vec3& v : data.colliderVertices)
        vertices.push_back(glm::vec3(transform * glm::vec4(v, 1.0f)));
    for (std::int32_t index : data.colliderTriangles)
        triangles.push_back(index + offset);
}

} // namespace

void Chunk::Start() {
    filter = gameObject().GetComponent<engine::MeshFilter>();
    col = gameObject().GetComponent<engine::MeshCollider>();
}

void Chunk::ApplySolidMesh(const MeshData& solid, const MeshData& transparent,
                           bool hasTransparent) {
    if (filter)
        WriteMergedMesh(*filter, solid);
    if (!col)
        return;
    if (!hasTransparent || !transparentChunk) {
        col->SetMesh(solid.colliderVertices, solid.colliderTriangles);
        return;
    }
    // Glass and gems collide like solid blocks: their collision joins the chunk's collider.
    glm::mat4 toCollider = col->transform().worldToLocalMatrix();
    std::vector<glm::vec3> vertices;
    std::vector<std::int32_t> triangles;
    vertices.reserve(solid.colliderVertices.size() + transparent.colliderVertices.size());
    triangles.reserve(solid.colliderTriangles.size() + transparent.colliderTriangles.size());
    AppendCollision(vertices, triangles, solid,
                    toCollider * gameObject().transform().localToWorldMatrix());
    AppendCollision(vertices, triangles, transparent,
                    toCollider * transparentChunk->transform().localToWorldMatrix());
    col->SetMesh(vertices, triangles);
}

void Chunk::ApplyWaterMesh(const MeshData& data) {
    if (waterFilter)
        WriteWaterMesh(*waterFilter, data);
}

void Chunk::ApplyTransparentMesh(const MeshData& data) {
    if (transparentFilter)
        WriteMergedMesh(*transparentFilter, data);
}

void Chunk::ApplyNoWalkMesh(const MeshData& data) {
    if (transparentNoWalkFilter)
        WriteMergedMesh(*transparentNoWalkFilter, data);
    if (transparentNoWalkCollider)
        transparentNoWalkCollider->SetMesh(data.colliderVertices, data.colliderTriangles);
}

engine::GameObject* Chunk::CreateChild(const engine::Resources::Factory& prefab, const char* role) {
    engine::GameObject* child = prefab ? prefab(&gameObject()) : nullptr;
    if (!child) {
        engine::log::Error("world", "chunk at ({}, {}, {}) has no {} template", worldPos.x,
                           worldPos.y, worldPos.z, role);
        return nullptr;
    }
    child->transform().SetLocalPosition(glm::vec3(0.0f));
    return child;
}

void Chunk::CreateWaterChild() {
    waterChunk = CreateChild(waterPrefab, "water");
    if (waterChunk)
        waterFilter = waterChunk->GetComponent<engine::MeshFilter>();
}

void Chunk::CreateTransparentChild() {
    transparentChunk = CreateChild(transparentPrefab, "transparent");
    if (transparentChunk)
        transparentFilter = transparentChunk->GetComponent<engine::MeshFilter>();
}

void Chunk::CreateNoWalkChild() {
    transparentNoWalkChunk = CreateChild(transparentNoWalkPrefab, "no-walk");
    if (transparentNoWalkChunk) {
        transparentNoWalkFilter = transparentNoWalkChunk->GetComponent<engine::MeshFilter>();
        transparentNoWalkCollider = transparentNoWalkChunk->GetComponent<engine::MeshCollider>();
    }
}

} // namespace RuVoxel
