#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <optional>

// Where block models that react to the player (doors) find the player. The player controller
// installs its position as the source; without one, the main camera stands in for the player
// (the viewer, demos), and with neither there is no player.
namespace PlayerLocator {

void SetPositionSource(std::function<glm::vec3()> source);
std::optional<glm::vec3> PlayerPosition();

} // namespace PlayerLocator
