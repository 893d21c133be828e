#pragma once

#include "engine/ui/Image.h"

namespace engine {
class Image;
}

namespace engine::ui {

// A picture painted by code as a sprite: smoothly filtered, its edges clamped, so a small
// painted icon stays soft when drawn larger and does not bleed at its border.
Sprite PaintedSprite(engine::Image image);

} // namespace engine::ui
