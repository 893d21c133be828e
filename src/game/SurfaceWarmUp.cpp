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
    if (texture &&
        std::find(plan.textures.begin(), plan.textures.end(), texture) == plan.textures.end())
        plan.textures.push_back(texture);
}

// A picture being painted on a worker is waited for without holding up the frames.
bool ReadyToUpload(const engine::Texture& texture) {
    const auto* picture = dynamic_cast<const engine::Texture2D*>(&texture);
    return picture == nullptr || picture->painted();
}

} // namespace

Plan WorldPlan() {
    Plan plan;
    const Materials chunks = ChunkTemplates::Materials();
    const Materials world = WorldMaterials();
    auto packed = [&chunks](const auto& material) {
        return std::ranges::find(chunks, material) != chunks.end();
    };
    for (const auto& material : world) {
        AddTexture(plan, *material);
        plan.surfaces.push_back({material, 0, nullptr, packed(material)});
        if (material->lit)
            plan.surfaces.push_back({material, 1, nullptr, packed(material)});
    }
    using engine::BlendMode;
    plan.particleBlends = {BlendMode::Opaque, BlendMode::Cutout, BlendMode::Transparent,
                           BlendMode::Additive};
    // Block and creature icons are drawn into targets of their own kind.
    std::set<int> iconDepths = {BlockObj::iconDepthBits, CreatureManager::iconDepthBits};
    for (int depthBits : iconDepths) {
        auto target = std::make_shared<engine::RenderTexture>(1, 1, depthBits);
        for (const auto& material : IconMaterials()) {
            AddTexture(plan, *material);
            plan.surfaces.push_back({material, 0, target});
        }
    }
    // A restore point's picture is the world drawn once more, into a target of its own.
    auto picture = std::make_shared<engine::RenderTexture>(1, 1, RestorePicture::depthBits);
    for (const auto& material : world)
        plan.surfaces.push_back({material, 0, picture, packed(material)});
    return plan;
}

engine::Routine Run(Plan plan) {
    for (const auto& texture : plan.textures) {
        co_await engine::WaitUntil{[&texture] {
            return ReadyToUpload(*texture);
        }};
        // A big picture goes up over several frames.
        for (bool done = false; !done;) {
            engine::Renderer* renderer = engine::Renderer::Active();
            if (renderer == nullptr)
                co_return;
            done = renderer->PrepareTexture(*texture);
            co_await engine::NextFrame{};
        }
    }
    for (const engine::BlendMode blend : plan.particleBlends) {
        engine::Renderer* renderer = engine::Renderer::Active();
        if (renderer == nullptr)
            co_return;
        renderer->PrepareParticles(blend);
        co_await engine::NextFrame{};
    }
    for (const Surface& surface : plan.surfaces) {
        engine::Renderer* renderer = engine::Renderer::Active();
        if (renderer == nullptr)
            co_return;
        renderer->PrepareSurface(*surface.material, surface.pointLights, surface.target.get(),
                                 surface.packed);
        co_await engine::NextFrame{};
    }
    engine::log::Info("render",
                      "made ready ahead of the world: {} pictures, {} surfaces, {} particle blends",
                      plan.textures.size(), plan.surfaces.size(), plan.particleBlends.size());
}

} // namespace SurfaceWarmUp
