#pragma once

#include "engine/input/TouchButton.h"
#include "engine/input/TouchLookPad.h"
#include "engine/input/TouchStick.h"

#include <string>

namespace engine {

class GameObject;

// Builders of the touch layer's controls in the default look: round, half see-through and big
// enough for a child's thumb. Place them afterwards through ui::RectOf(...).
TouchStick& CreateTouchStick(GameObject& parent, std::string name = "Stick");
// label is drawn on the button (a word or a short Chinese label).
TouchButton& CreateTouchButton(GameObject& parent, std::string buttonName, std::string label,
                               bool toggle = false);
TouchLookPad& CreateLookPad(GameObject& parent, std::string name = "Look Pad");

} // namespace engine
