// The sky body: a voxel sun with a soft glow, a pale moon with craters and its own faint glow,
// and the stars, all turning together about the camera.
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "generation/SkyTemplates.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace SkyTemplates {
namespace {

constexpr float kBodyDistance = 150.0f;
constexpr float kStarDistance = 190.0f;
constexpr int kStarCount = 420;
// Glows and stars go first among the blended: clouds and water pass in front of them.
constexpr int kBehindClouds = engine::RenderQueue::Transparent - 100;

struct Box {
    glm::vec3 min, size;
};

struct Shape {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colours;
    std::vector<std::int32_t> triangles;

    void Quad(const std::array<glm::vec3, 4>& corners, const glm::vec4& colour) {
        const auto first = static_cast<std::int32_t>(vertices.size());
        for (const glm::vec3& corner : corners) {
            vertices.push_back(corner);
            colours.push_back(colour);
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            triangles.push_back(first + i);
    }

    // The six faces, clockwise seen from outside.
    void AddBox(const Box& box, const glm::vec4& colour) {
        const glm::vec3 a = box.min, b = box.min + box.size;
        Quad({{{a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}}}, colour);
        Quad({{{a.x, a.y, b.z}, {a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}}}, colour);
        Quad({{{b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, a.y, b.z}}}, colour);
        Quad({{{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}}, colour);
        Quad({{{a.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}}}, colour);
        Quad({{{a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {a.x, a.y, a.z}}}, colour);
    }

    std::shared_ptr<engine::Mesh> Take() const {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetColors(colours);
        mesh->SetTriangles(triangles);
        mesh->SetUVs(std::vector<glm::vec2>(vertices.size(), glm::vec2(0.5f)));
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return mesh;
    }
};

// A flat square in the body's xz plane at height y, its picture's corners on its corners.
std::shared_ptr<engine::Mesh> Square(float y, float half) {
    auto mesh = std::make_shared<engine::Mesh>();
    const std::array<glm::vec3, 4> v = {
        {{-half, y, -half}, {-half, y, half}, {half, y, half}, {half, y, -half}}};
    const std::array<glm::vec2, 4> uv = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    const std::array<std::int32_t, 6> t = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// White, fading from the middle to clear at the rim.
std::shared_ptr<engine::Texture2D> GlowTexture() {
    static const auto texture = [] {
        constexpr int size = 64;
        engine::Image image(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
                float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
                float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                auto alpha = static_cast<std::uint8_t>(255.0f * fade * fade);
                image.Set(x, y, {255, 255, 255, alpha});
            }
        auto made = std::make_shared<engine::Texture2D>(std::move(image));
        made->filter = engine::TextureFilter::Linear;
        made->wrap = engine::TextureWrap::Clamp;
        return made;
    }();
    return texture;
}

// Sky objects are not fogged: they sit far beyond the land's fog and would vanish in it.
std::shared_ptr<engine::Material> Unfogged(std::shared_ptr<engine::Material> material) {
    material->fog = false;
    material->lit = false;
    material->sky = true;
    return material;
}

void Attach(engine::GameObject* object, std::shared_ptr<engine::Mesh> mesh,
            std::shared_ptr<engine::Material> material) {
    object->AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>(std::move(material));
}

std::shared_ptr<engine::Material> BodyMaterial() {
    return Unfogged(engine::Materials::VertexColoured());
}

std::shared_ptr<engine::Material> GlowMaterial(const glm::vec4& colour) {
    auto material =
        Unfogged(engine::Materials::Textured(GlowTexture(), engine::BlendMode::Additive));
    material->color = colour;
    material->twoSided = true;
    material->renderQueueOverride = kBehindClouds;
    return material;
}

// The sky look fades the stars in at night.
std::shared_ptr<engine::Material> StarsMaterial() {
    auto material = Unfogged(engine::Materials::VertexColoured());
    material->blend = engine::BlendMode::Additive;
    material->twoSided = true;
    material->renderQueueOverride = kBehindClouds;
    material->color.a = 0.0f;
    return material;
}

void Glow(engine::GameObject* parent, float y, float half, const glm::vec4& colour) {
    Attach(engine::GameObject::Create("Glow", parent), Square(y, half), GlowMaterial(colour));
}

// A square slab with a smaller one on each side face reads as a round voxel body; `facing` is
// the side towards the camera (+1 or -1 along y), where the details go.
void RoundSlab(Shape& shape, float y, float side, const glm::vec4& colour) {
    const float h = side * 0.5f;
    shape.AddBox({{-h, y - 1, -h}, {side, 2, side}}, colour);
    shape.AddBox({{-h * 1.3f, y - 0.8f, -h * 0.6f}, {side * 1.3f, 1.6f, side * 0.6f}}, colour);
    shape.AddBox({{-h * 0.6f, y - 0.8f, -h * 1.3f}, {side * 0.6f, 1.6f, side * 1.3f}}, colour);
}

void Sun(engine::GameObject* body) {
    engine::GameObject* sun = engine::GameObject::Create("Sun", body);
    Shape shape;
    RoundSlab(shape, kBodyDistance, 18.0f, {1.0f, 0.93f, 0.55f, 1.0f});
    // A brighter heart on the side that faces the camera.
    shape.AddBox({{-5.5f, kBodyDistance - 1.3f, -5.5f}, {11, 0.4f, 11}}, {1.0f, 0.99f, 0.86f, 1});
    Attach(sun, shape.Take(), BodyMaterial());
    Glow(sun, kBodyDistance + 1.5f, 46.0f, {1.0f, 0.86f, 0.55f, 0.6f});
}

void Moon(engine::GameObject* body) {
    engine::GameObject* moon = engine::GameObject::Create("Moon", body);
    Shape shape;
    const float y = -kBodyDistance;
    RoundSlab(shape, y, 14.0f, {0.9f, 0.92f, 0.98f, 1.0f});
    const glm::vec4 crater{0.72f, 0.75f, 0.85f, 1.0f};
    for (const glm::vec3 at : {glm::vec3(-2.5f, 0, -1.5f), glm::vec3(2, 0, 2.5f),
                               glm::vec3(1.5f, 0, -3), glm::vec3(-1, 0, 3)})
        shape.AddBox({{at.x - 1, y + 1.0f, at.z - 1}, {2, 0.3f, 2}}, crater);
    Attach(moon, shape.Take(), BodyMaterial());
    Glow(moon, y - 1.5f, 26.0f, {0.62f, 0.72f, 1.0f, 0.35f});
}

// A fixed pattern, the same every night, independent of the game's random draws.
class StarPattern {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t state_ = 20261225u;
};

engine::MeshRenderer* Stars(engine::GameObject* body) {
    StarPattern pattern;
    Shape shape;
    for (int i = 0; i < kStarCount; ++i) {
        // Even over the sphere: uniform height and angle round it.
        float y = pattern.Next() * 2.0f - 1.0f, angle = pattern.Next() * 6.2831853f;
        float ring = std::sqrt(1.0f - y * y);
        glm::vec3 direction(ring * std::cos(angle), y, ring * std::sin(angle));
        glm::vec3 across = glm::normalize(
            glm::cross(direction, std::abs(y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
        glm::vec3 along = glm::cross(direction, across);
        float size = 0.35f + pattern.Next() * pattern.Next() * 1.1f;
        float warmth = pattern.Next();
        glm::vec4 colour(0.85f + 0.15f * warmth, 0.9f, 1.0f - 0.15f * warmth,
                         0.8f + 0.2f * pattern.Next());
        glm::vec3 c = direction * kStarDistance;
        across *= size;
        along *= size;
        shape.Quad(
            {{c - across - along, c - across + along, c + across + along, c + across - along}},
            colour);
    }
    engine::GameObject* stars = engine::GameObject::Create("Stars", body);
    Attach(stars, shape.Take(), StarsMaterial());
    return stars->GetComponent<engine::MeshRenderer>();
}

} // namespace

std::vector<std::shared_ptr<engine::Material>> SkyBodyMaterials() {
    return {BodyMaterial(), GlowMaterial(glm::vec4(1.0f)), StarsMaterial()};
}

SkyBodyParts SkyBody(engine::GameObject* parent) {
    SkyBodyParts parts;
    parts.body = engine::GameObject::Create("Sun and moon", parent);
    Sun(parts.body);
    Moon(parts.body);
    parts.stars = Stars(parts.body);
    return parts;
}

} // namespace SkyTemplates
