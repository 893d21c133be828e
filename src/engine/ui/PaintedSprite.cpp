/*
 * Turns signed distances into smooth-edged pixels and wraps a painted image in a sprite: a
 * distance from RoundedBox can go through Coverage to become the alpha given to Pixel.
 */
#include "engine/ui/PaintedSprite.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::ui::paint {

float Coverage(float distance) {
    // The edge fades over one pixel: distance -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    // With half (10, 10), radius 2 and p (10, 0), q is (2, -8) and the result is 2 + 0 - 2 = 0,
    // exactly on the edge.
    const glm::vec2 q = glm::abs(p) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

Rgba8 Pixel(glm::vec3 colour, float alpha) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b), channel(alpha)};
}

Sprite ToSprite(engine::Image image) {
    Sprite made;
    auto texture = std::make_shared<engine::Texture2D>(std::move(image));
    texture->filter = engine::TextureFilter::Linear;
    texture->wrap = engine::TextureWrap::Clamp;
    made.texture = texture;
    return made;
}

} // namespace engine::ui::paint
