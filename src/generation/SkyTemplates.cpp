#include "generation/SkyTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/particles/ParticlePresets.h"

#include <array>
#include <memory>

namespace SkyTemplates {
namespace {

struct Box {
    glm::vec3 min, size;
};

// Appends the six faces of a box, clockwise seen from outside; the underside is shaded.
void AddBox(const Box& box, const glm::vec4& top, const glm::vec4& bottom,
            std::vector<glm::vec3>& vertices, std::vector<glm::vec4>& colours,
            std::vector<std::int32_t>& triangles) {
    const glm::vec3 a = box.min, b = box.min + box.size;
    const std::array<std::array<glm::vec3, 4>, 6> faces = {{
        {{{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}}, // up
        {{{a.x, a.y, b.z}, {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}}}, // down
        {{{b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}}, // north
        {{{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}}, // east
        {{{a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}}}, // south
        {{{a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}}}, // west
    }};
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto first = static_cast<std::int32_t>(vertices.size());
        for (const glm::vec3& corner : faces[f]) {
            vertices.push_back(corner);
            colours.push_back(f == 1 ? bottom : corner.y > a.y ? top : glm::mix(top, bottom, 0.5f));
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            triangles.push_back(first + i);
    }
}

std::shared_ptr<engine::Mesh> BoxesMesh(const std::vector<Box>& boxes, const glm::vec4& top,
                                        const glm::vec4& bottom) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colours;
    std::vector<std::int32_t> triangles;
    for (const Box& box : boxes)
        AddBox(box, top, bottom, vertices, colours, triangles);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetColors(colours);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Sky objects are not fogged: they sit far beyond the land's fog and would vanish in it.
std::shared_ptr<engine::Material> SkyMaterial(bool lit) {
    auto material = engine::Materials::VertexColoured();
    material->fog = false;
    material->lit = lit;
    return material;
}

// Flat clusters of boxes, a few units thick, in block units.
const std::vector<std::vector<Box>>& CloudShapes() {
    static const std::vector<std::vector<Box>> shapes = {
        {{{-8, 0, -4}, {16, 3, 8}}, {{-5, 2, -3}, {9, 2, 6}}, {{3, 0, -6}, {6, 3, 3}}},
        {{{-12, 0, -5}, {12, 3, 9}},
         {{-2, 0, -3}, {12, 2, 7}},
         {{-9, 2, -3}, {7, 2, 5}},
         {{2, 2, -1}, {5, 2, 4}}},
        {{{-5, 0, -5}, {10, 3, 10}},
         {{-3, 3, -3}, {6, 2, 5}},
         {{5, 0, -2}, {5, 2, 4}},
         {{-8, 0, 1}, {4, 2, 4}}},
        {{{-14, 0, -3}, {28, 2, 6}}, {{-6, 2, -2}, {10, 2, 4}}},
    };
    return shapes;
}

engine::GameObject* CloudObject(engine::GameObject* parent, const std::vector<Box>& shape,
                                bool rain) {
    static const auto material = SkyMaterial(true);
    const glm::vec4 top = rain ? glm::vec4(0.55f, 0.57f, 0.62f, 1) : glm::vec4(1, 1, 1, 1);
    const glm::vec4 bottom =
        rain ? glm::vec4(0.38f, 0.40f, 0.45f, 1) : glm::vec4(0.86f, 0.88f, 0.92f, 1);
    engine::GameObject* cloud = engine::GameObject::Create(rain ? "Rain cloud" : "Cloud", parent);
    cloud->AddComponent<engine::MeshFilter>().SetMesh(BoxesMesh(shape, top, bottom));
    cloud->AddComponent<engine::MeshRenderer>(material);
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
        factories.push_back([i, rain](engine::GameObject* parent) {
            return CloudObject(parent, CloudShapes()[i], rain);
        });
    return factories;
}

engine::GameObject* Disc(engine::GameObject* parent, const char* name, float side, float distance,
                         const glm::vec4& colour) {
    static const auto material = SkyMaterial(false);
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform().SetLocalPosition({0.0f, distance, 0.0f});
    const float h = side * 0.5f;
    // A square slab with a smaller one on each side face reads as a round voxel body.
    std::vector<Box> boxes = {{{-h, -1, -h}, {side, 2, side}},
                              {{-h * 1.3f, -0.8f, -h * 0.6f}, {side * 1.3f, 1.6f, side * 0.6f}},
                              {{-h * 0.6f, -0.8f, -h * 1.3f}, {side * 0.6f, 1.6f, side * 1.3f}}};
    object->AddComponent<engine::MeshFilter>().SetMesh(BoxesMesh(boxes, colour, colour));
    object->AddComponent<engine::MeshRenderer>(material);
    return object;
}

} // namespace

std::vector<engine::Resources::Factory> Clouds() {
    return Factories(false);
}

std::vector<engine::Resources::Factory> RainClouds() {
    return Factories(true);
}

engine::GameObject* SkyBody(engine::GameObject* parent) {
    engine::GameObject* body = engine::GameObject::Create("Sun and moon", parent);
    Disc(body, "Sun", 16.0f, 150.0f, {1.0f, 0.93f, 0.45f, 1.0f});
    Disc(body, "Moon", 10.0f, -150.0f, {0.92f, 0.93f, 1.0f, 1.0f});
    return body;
}

} // namespace SkyTemplates
