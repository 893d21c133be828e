/*
 * Builds preset materials for blocks, water and models. Each function starts from Material's
 * defaults (opaque, lit, fogged) and changes only what its surface needs. The blend mode set here
 * also decides the draw queue, through Material::renderQueue().
 */
#include "engine/render/Materials.h"

#include "engine/render/atlas/AtlasLayout.h"
#include "engine/render/atlas/BlockAtlas.h"

namespace engine::Materials {

std::shared_ptr<Material> SolidBlocks() {
    auto m = std::make_shared<Material>("Solid blocks");
    m->mainTexture = atlas::BlockAtlasTexture();
    return m;
}

std::shared_ptr<Material> WalkableTransparent() {
    auto m = std::make_shared<Material>("Transparent blocks");
    m->mainTexture = atlas::BlockAtlasTexture();
    // Moves the material from queue 2000 to 3000, behind opaque and cut-out draws.
    m->blend = BlendMode::Transparent;
    return m;
}

std::shared_ptr<Material> NoWalk() {
    auto m = std::make_shared<Material>("Cut-out blocks");
    m->mainTexture = atlas::BlockAtlasTexture();
    m->blend = BlendMode::Cutout;
    // Texels with alpha below one half are discarded whole.
    m->alphaCutoff = 0.5f;
    m->wrapLighting = 1.0f;
    return m;
}

std::shared_ptr<Material> Water() {
    auto m = std::make_shared<Material>("Water");
    m->mainTexture = atlas::WaterTexture();
    m->blend = BlendMode::Transparent;
    // Mesh UVs that span one atlas cell cover 1 / cells of the texture. Scaling by cells stretches
    // that to a full tile: with 16 cells a side, 1/16 * 16 = 1.
    auto cells = static_cast<float>(atlas::kCellsPerSide);
    m->SetTextureScale("_MainTex", {cells, cells});
    m->waveAmplitude = 0.03f;
    // The surface's vertices carry its depth tint; it mirrors the sky at a grazing angle and is
    // seen from below too, by a swimmer.
    m->useVertexColors = true;
    m->fresnel = 1.0f;
    m->twoSided = true;
    return m;
}

// No texture is set, so the picture comes from the mesh's own vertex colours.
std::shared_ptr<Material> VertexColoured() {
    auto m = std::make_shared<Material>("Vertex colours");
    m->useVertexColors = true;
    return m;
}

std::shared_ptr<Material> Textured(std::shared_ptr<Texture> texture, BlendMode blend) {
    auto m = std::make_shared<Material>("Textured");
    m->mainTexture = std::move(texture);
    m->blend = blend;
    return m;
}

} // namespace engine::Materials
