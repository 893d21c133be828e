#pragma once

namespace engine::ui {
struct Sprite;
}

// Pictures of the tutorial's hints, painted by code. Each points up; a hint turns its picture
// towards the control it shows.
namespace TutorialArt {

// A child's hand in a blue sleeve, the index finger up.
const engine::ui::Sprite& PointingHand();
// A fat yellow arrow.
const engine::ui::Sprite& Arrow();
// A red heart, for the dragon's happiness.
const engine::ui::Sprite& Heart();
// A gold star, for the completed sequence.
const engine::ui::Sprite& Star();

} // namespace TutorialArt
