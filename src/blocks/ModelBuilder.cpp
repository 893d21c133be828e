/*
 * Collects coloured boxes into one mesh. Each box goes through TiltedBox, which hands six shaded
 * faces to Quad, and Quad appends to the vertex, colour and index lists. Nothing here clears those
 * lists, so further boxes add to the same model and a later Build holds them all. Attach calls
 * Build itself, so each call makes a new mesh on a new child object.
 */
#include "blocks/ModelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/Materials.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

ModelBuilder& ModelBuilder::Box(glm::vec3 a, glm::vec3 b, glm::vec4 colour) {
    return TiltedBox(a, b, colour, glm::vec3(0.0f), 0.0f);
}

// `a` must not exceed `b` on any axis: swapping a single axis mirrors the box and turns its faces
// inside out.
ModelBuilder& ModelBuilder::TiltedBox(glm::vec3 a, glm::vec3 b, glm::vec4 colour, glm::vec3 pivot,
                                      float degrees) {
    // Read right to left: the pivot moves to the origin, the box turns, the pivot moves back. At
    // -25 degrees a point 0.45 above the pivot ends about 0.41 above it and 0.19 towards -z.
    glm::mat4 tilt = glm::translate(glm::mat4(1.0f), pivot) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0)) *
                     glm::translate(glm::mat4(1.0f), -pivot);
    auto p = [&tilt](float x, float y, float z) {
        return glm::vec3(tilt * glm::vec4(x, y, z, 1));
    };
    // The same corner order as the block faces: up, down, north, east, south, west.
    const glm::vec3 faces[6][4] = {
        {p(a.x, b.y, b.z), p(b.x, b.y, b.z), p(b.x, b.y, a.z), p(a.x, b.y, a.z)},
        {p(a.x, a.y, a.z), p(b.x, a.y, a.z), p(b.x, a.y, b.z), p(a.x, a.y, b.z)},
        {p(b.x, a.y, b.z), p(b.x, b.y, b.z), p(a.x, b.y, b.z), p(a.x, a.y, b.z)},
        {p(b.x, a.y, a.z), p(b.x, b.y, a.z), p(b.x, b.y, b.z), p(b.x, a.y, b.z)},
        {p(a.x, a.y, a.z), p(a.x, b.y, a.z), p(b.x, b.y, a.z), p(b.x, a.y, a.z)},
        {p(a.x, a.y, b.z), p(a.x, b.y, b.z), p(a.x, b.y, a.z), p(a.x, a.y, a.z)},
    };
    // A little darker underneath and on the sides, as if lit from above.
    const float shade[6] = {1.0f, 0.7f, 0.88f, 0.82f, 0.88f, 0.82f};
    for (int i = 0; i < 6; ++i)
        Quad(faces[i], Shade(colour, shade[i]));
    return *this;
}

void ModelBuilder::Quad(const glm::vec3 (&corners)[4], glm::vec4 colour) {
    // Taken before the corners are added, so the indices count from this quad's first one: the
    // second quad adds 4, 5, 6, 4, 6, 7. Faces share no vertices, which lets each keep its own
    // shade.
    int n = static_cast<int>(vertices_.size());
    for (const glm::vec3& corner : corners) {
        vertices_.push_back(corner);
        colours_.push_back(colour);
    }
    for (int i : {0, 1, 2, 0, 2, 3})
        triangles_.push_back(n + i);
}

std::shared_ptr<engine::Mesh> ModelBuilder::Build() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices_);
    mesh->SetTriangles(triangles_);
    mesh->SetColors(colours_);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

engine::GameObject& ModelBuilder::Attach(engine::GameObject& parent, const char* name,
                                         std::shared_ptr<engine::Material> material) const {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->AddComponent<engine::MeshFilter>().SetMesh(Build());
    object->AddComponent<engine::MeshRenderer>(std::move(material));
    return *object;
}

namespace ModelMaterials {

const std::shared_ptr<engine::Material>& Painted() {
    // Made on the first call and handed out again after that, so changing it affects each model
    // that uses it.
    static const auto material = engine::Materials::VertexColoured();
    return material;
}

const std::shared_ptr<engine::Material>& Glowing() {
    static const auto material = [] {
        auto m = engine::Materials::VertexColoured();
        m->lit = false;
        return m;
    }();
    return material;
}

} // namespace ModelMaterials

// 0xa8743c gives about (0.66, 0.45, 0.24, 1); bits above the low 24 are ignored.
glm::vec4 Colour(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1.0f};
}

glm::vec4 Shade(glm::vec4 colour, float factor) {
    // Alpha stays as it is, so shading never changes opacity.
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}
