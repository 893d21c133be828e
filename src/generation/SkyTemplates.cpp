#include "generation/SkyTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/particles/ParticlePresets.h"
#include "generation/CloudMesh.h"

#include <array>
#include <cmath>
#include <memory>

namespace SkyTemplates {
namespace {

using CloudMesh::Puff;

// Clouds melt into the sky before the field recycles them, 150 units out.
constexpr glm::vec2 kCloudFade{95.0f, 145.0f};

// The outline's blended; the middle's opaque, nearly so anyway: it hides its own far faces and
// writes depth, so the outline behind it and whatever lies farther are left undrawn.
std::shared_ptr<engine::Material> CloudMaterial(bool middle) {
    auto material = engine::Materials::VertexColoured();
    material->blend = middle ? engine::BlendMode::Opaque : engine::BlendMode::Transparent;
    material->alphaOverSky = middle;
    // Lit alike from above and below: the shading is in the vertex colours, the day and night
    // in the light.
    material->wrapLighting = 1.0f;
    material->fogRange = kCloudFade;
    material->sky = true;
    return material;
}

const std::shared_ptr<engine::Material>& CloudMiddle() {
    static const auto material = CloudMaterial(true);
    return material;
}

const std::shared_ptr<engine::Material>& CloudOutline() {
    static const auto material = CloudMaterial(false);
    return material;
}

// Puffy outlines in units, a few tens across.
const std::vector<std::vector<Puff>>& CloudShapes() {
    static const std::vector<std::vector<Puff>> shapes = {
        {{{0, 0}, {10, 7}}, {{-8, 2}, {6, 5}}, {{8, -1}, {7, 6}}, {{1, 5}, {6, 4}}},
        {{{-9, 0}, {9, 7}}, {{5, 2}, {10, 8}}, {{15, -1}, {6, 5}}, {{-1, -6}, {7, 4}}},
        {{{0, 0}, {8, 8}}, {{8, 3}, {6, 5}}, {{-8, -2}, {6, 5}}},
        {{{-13, 0}, {8, 5}}, {{0, 1}, {10, 7}}, {{13, 1}, {8, 5}}},
    };
    return shapes;
}

CloudMesh::Shades Shades(bool rain) {
    if (rain)
        return {{0.66f, 0.68f, 0.72f}, {0.55f, 0.57f, 0.62f}, {0.32f, 0.34f, 0.39f}, 0.7f, 0.96f};
    return {{1.0f, 1.0f, 1.0f}, {0.93f, 0.95f, 0.98f}, {0.8f, 0.84f, 0.9f}, 0.5f, 0.9f};
}

engine::GameObject* CloudObject(engine::GameObject* parent, std::size_t shape, bool rain) {
    // Built once per shape and kind; the clouds share them.
    static std::array<std::array<CloudMesh::Meshes, 2>, 4> meshes;
    auto& mesh = meshes[shape][rain ? 1 : 0];
    if (!mesh.core)
        mesh = CloudMesh::Build(CloudShapes()[shape], Shades(rain));
    engine::GameObject* cloud = engine::GameObject::Create(rain ? "Rain cloud" : "Cloud", parent);
    cloud->AddComponent<engine::MeshFilter>().SetMesh(mesh.core);
    cloud->AddComponent<engine::MeshRenderer>(CloudMiddle());
    engine::GameObject* outline = engine::GameObject::Create("Cloud outline", cloud);
    outline->AddComponent<engine::MeshFilter>().SetMesh(mesh.edge);
    outline->AddComponent<engine::MeshRenderer>(CloudOutline());
    if (rain) {
        engine::GameObject* rainfall = engine::GameObject::Create("Rain", cloud);
        rainfall->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        auto settings = engine::ParticlePresets::Rain();
        // Streaks thick and dense enough to read from the ground tens of units away.
        settings.boxSize = {18.0f, 0.5f, 8.0f};
        settings.startSize = {0.35f, 0.5f};
        settings.rateOverTime = 320.0f;
        settings.maxParticles = 800;
        rainfall->AddComponent<engine::ParticleSystem>(settings);
    }
    return cloud;
}

std::vector<engine::Resources::Factory> Factories(bool rain) {
    std::vector<engine::Resources::Factory> factories;
    for (std::size_t i = 0; i < CloudShapes().size(); ++i)
        factories.push_back(
            [i, rain](engine::GameObject* parent) { return CloudObject(parent, i, rain); });
    return factories;
}

} // namespace

std::vector<engine::Resources::Factory> Clouds() {
    return Factories(false);
}

std::vector<std::shared_ptr<engine::Material>> Materials() {
    auto materials = SkyBodyMaterials();
    materials.push_back(CloudMiddle());
    materials.push_back(CloudOutline());
    return materials;
}

std::vector<engine::Resources::Factory> RainClouds() {
    return Factories(true);
}

} // namespace SkyTemplates
