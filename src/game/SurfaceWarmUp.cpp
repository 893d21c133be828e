/*
 * Lists the textures and draw states the world needs and has the renderer prepare them ahead of
 * use. WorldPlan collects materials from the modules that own them and pairs each with light
 * counts and targets; PrepareAll then walks that plan in order. The plan shares ownership of its
 * materials, textures and tiny targets, so it must live until PrepareAll returns.
 */
#include "game/SurfaceWarmUp.h"

#include "blocks/ModelBuilder.h"
#include "creatures/CreatureManager.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/RestorePicture.h"
#include "generation/SkyTemplates.h"
#include "world/BlockMenuModel.h"
#include "world/BlockObj.h"
#include "world/ChunkTemplates.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace SurfaceWarmUp {
namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

Materials WorldMaterials() {
    Materials materials = ChunkTemplates::Materials();
    for (auto& material : SkyTemplates::Materials())
        materials.push_back(std::move(material));
    materials.push_back(ModelMaterials::Painted());
    materials.push_back(ModelMaterials::Glowing());
    return materials;
}

Materials IconMaterials() {
    Materials materials = BlockMenuModel::Materials();
    materials.push_back(ModelMaterials::Painted());
    materials.push_back(ModelMaterials::Glowing());
    return materials;
}

void AddTexture(Plan& plan, const engine::Material& material) {
    const auto& texture = material.mainTexture;
    // Materials may share one texture, and comparing pointers keeps it from being uploaded twice.
    // A material without a texture adds nothing.
    if (texture &&
        std::find(plan.textures.begin(), plan.textures.end(), texture) == plan.textures.end())
        plan.textures.push_back(texture);
}

} // namespace

Plan WorldPlan() {
    Plan plan;
    const Materials chunks = ChunkTemplates::Materials();
    const Materials world = WorldMaterials();
    // Matched by pointer against the chunk list, so a sky or model material counts as packed only
    // if the chunks use that very object.
    auto packed = [&chunks](const auto& material) {
        return std::ranges::find(chunks, material) != chunks.end();
    };
    for (const auto& material : world) {
        AddTexture(plan, *material);
        plan.surfaces.push_back({material, 0, nullptr, packed(material)});
        // With litByUpTo at 2, a lit material gets three screen surfaces, for 0, 1 and 2 lights;
        // an unlit one keeps just the first.
        for (int lights = 1; material->lit && lights <= litByUpTo; ++lights)
            plan.surfaces.push_back({material, lights, nullptr, packed(material)});
    }
    using engine::BlendMode;
    plan.particleBlends = {BlendMode::Opaque, BlendMode::Cutout, BlendMode::Transparent,
                           BlendMode::Additive};
    // Block and creature icons are drawn into targets of their own kind.
    std::set<int> iconDepths = {BlockObj::iconDepthBits, CreatureManager::iconDepthBits};
    // The set merges equal depths: if both icon kinds use the same number of bits, one target
    // serves them, otherwise there are two. Each target gets the full list of icon materials.
    for (int depthBits : iconDepths) {
        auto target = std::make_shared<engine::RenderTexture>(1, 1, depthBits);
        for (const auto& material : IconMaterials()) {
            AddTexture(plan, *material);
            plan.surfaces.push_back({material, 0, target});
        }
    }
    // A restore point's picture is the world drawn once more, into a target of its own.
    auto picture = std::make_shared<engine::RenderTexture>(1, 1, RestorePicture::depthBits);
    // No AddTexture here, because the first loop already took the textures of these same
    // materials.
    for (const auto& material : world)
        plan.surfaces.push_back({material, 0, picture, packed(material)});
    return plan;
}

void PrepareAll(const Plan& plan) {
    engine::Renderer* renderer = engine::Renderer::Active();
    if (renderer == nullptr)
        return;
    // A steady clock, so a change of the system time cannot distort the logged duration.
    const auto start = std::chrono::steady_clock::now();
    for (const auto& texture : plan.textures) {
        // Prepare comes before the upload because a picture may still be being painted. Other
        // kinds of texture fail the cast and go straight to the upload loop, which repeats until
        // the renderer reports the texture done.
        if (const auto* picture = dynamic_cast<const engine::Texture2D*>(texture.get()))
            picture->Prepare();
        // Each call sends a band of rows up.
        for (bool done = false; !done;)
            done = renderer->PrepareTexture(*texture);
    }
    for (const engine::BlendMode blend : plan.particleBlends)
        renderer->PrepareParticles(blend);
    // The target is lent as a raw pointer while the plan keeps it alive; null stands for the
    // screen.
    for (const Surface& surface : plan.surfaces)
        renderer->PrepareSurface(*surface.material, surface.pointLights, surface.target.get(),
                                 surface.packed);
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    engine::log::Info(
        "render",
        "made ready before the menu: {} pictures, {} surfaces, {} particle blends in {:.0f} ms",
        plan.textures.size(), plan.surfaces.size(), plan.particleBlends.size(), spent.count());
}

} // namespace SurfaceWarmUp
