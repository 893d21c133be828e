#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Clips what is drawn below this widget to its rectangle, and touches with it: a finger outside
// the rectangle never reaches a widget scrolled out of sight.
class RectMask : public Component {};

} // namespace engine::ui
