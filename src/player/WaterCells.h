#pragma once

#include <glm/vec3.hpp>

class World;

// Whether a point of the world is in water. The sea is one sheet of water blocks at the water
// line with open space below it, so a cell counts as wet when it holds water, or when it lies
// below the water line and the open cells straight above it reach water no higher than the
// line. A hole below the water line under a roof (a cave, a cellar dug sideways) is dry.
namespace WaterCells {

bool IsWet(const World& world, glm::vec3 point);

} // namespace WaterCells
