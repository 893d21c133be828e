#pragma once

#include "engine/render/Image.h"
#include "engine/ui/Image.h"

#include <glm/glm.hpp>

// Helpers for pictures painted by code from signed distances (pixels, negative inside).
namespace engine::ui::paint {

// How much of a pixel a shape covers, from the distance at the pixel's centre.
float Coverage(float distance);
// Signed distance to a rounded rectangle centred at the origin.
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius);
Rgba8 Pixel(glm::vec3 colour, float alpha);
// The image as a sprite, smoothly filtered and clamped at its edges.
Sprite ToSprite(engine::Image image);

} // namespace engine::ui::paint
