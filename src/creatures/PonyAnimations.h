#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AnimatorController;
}

// The pony's animator controller: its only parameter is the bool "Flying", which holds the
// leaping gallop pose; otherwise it plays the walk, whose pace the pony sets through the
// animator's speed (0 while it stands, from the first frame of the walk: legs straight).
namespace PonyAnimations {

inline constexpr std::string_view walkState = "Walk";

std::shared_ptr<const engine::AnimatorController> Controller();

} // namespace PonyAnimations
