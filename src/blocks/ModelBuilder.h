#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
} // namespace engine

// Boxes coloured per vertex, collected into one mesh: how the block models (doors, ladders,
// torches) are made without picture files.
class ModelBuilder {
public:
    // An axis-aligned box from `min` to `max`, every face clockwise seen from outside.
    ModelBuilder& Box(glm::vec3 min, glm::vec3 max, glm::vec4 colour);
    // A box turned about the x axis by `degrees` around `pivot` (a stick leaning off a wall).
    ModelBuilder& TiltedBox(glm::vec3 min, glm::vec3 max, glm::vec4 colour, glm::vec3 pivot,
                            float degrees);

    std::shared_ptr<engine::Mesh> Build() const;
    // A child object of `parent` named `name` showing the mesh with `material`.
    engine::GameObject& Attach(engine::GameObject& parent, const char* name,
                               std::shared_ptr<engine::Material> material) const;

private:
    void Quad(const glm::vec3 (&corners)[4], glm::vec4 colour);

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec4> colours_;
    std::vector<int> triangles_;
};

// Materials of the block models, shared so that their draws batch.
namespace ModelMaterials {
const std::shared_ptr<engine::Material>& Painted(); // lit, per-vertex colour
const std::shared_ptr<engine::Material>& Glowing(); // unlit, per-vertex colour (flames)
} // namespace ModelMaterials

glm::vec4 Colour(unsigned rgb);
glm::vec4 Shade(glm::vec4 colour, float factor);
