#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Mesh;
} // namespace engine

namespace CreatureModel {

// One joint of a box-built creature under `parent`, at its local position and angles; with a
// mesh it draws it in the painted material, without one it only carries other joints.
engine::GameObject& Joint(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                          glm::vec3 euler, const std::shared_ptr<engine::Mesh>& mesh);

} // namespace CreatureModel
