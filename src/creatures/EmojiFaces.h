#pragma once

#include <array>

namespace engine::ui {
struct Sprite;
}

// The faces of the happiness meters, painted by code and ordered by rising happiness: a sad
// red face, an unhappy orange one, a plain yellow one, a smiling one and a beaming green one
// with rosy cheeks.
namespace EmojiFaces {

inline constexpr int count = 5;

const std::array<engine::ui::Sprite, count>& Sprites();
// A pink heart, the meters' sign for love.
const engine::ui::Sprite& Heart();

} // namespace EmojiFaces
