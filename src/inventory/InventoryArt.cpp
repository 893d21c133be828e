/*
 * Paints the video badge pixel by pixel from signed distances, which are negative inside a shape.
 * PaintVideoIcon turns each distance into a coverage and blends the colours with it, and VideoIcon
 * keeps the finished sprite.
 */
#include "inventory/InventoryArt.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintedSprite.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>

namespace InventoryArt {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;

// Signed distance to the play triangle pointing right, centred at the origin.
float PlayTriangle(glm::vec2 p, float size) {
    // For size 22 the corners are (-9.9, -12.1), (-9.9, 12.1) and (13.2, 0).
    const glm::vec2 a{-0.45f * size, -0.55f * size}, b{-0.45f * size, 0.55f * size},
        c{0.6f * size, 0.0f};
    auto edge = [&](glm::vec2 from, glm::vec2 to) {
        glm::vec2 d = to - from;
        glm::vec2 n = glm::normalize(glm::vec2(-d.y, d.x)); // outward: a, b, c run clockwise
        return glm::dot(p - from, n);
    };
    // Inside, all three distances are negative and the largest belongs to the nearest edge: -9.9
    // at the origin, from the left edge.
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

using engine::ui::paint::Coverage;
using engine::ui::paint::Pixel;
using engine::ui::paint::RoundedBox;

engine::Image PaintVideoIcon() {
    engine::Image image(kWidth, kHeight);
    const glm::vec2 half{kWidth * 0.5f, kHeight * 0.5f};
    const glm::vec3 rim{1.0f, 1.0f, 1.0f};
    const glm::vec3 red{0.90f, 0.16f, 0.20f};
    const glm::vec3 white{1.0f, 1.0f, 1.0f};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Samples at pixel centres with y pointing up: pixel (0, 0) becomes (-47.5, 35.5).
            glm::vec2 p{static_cast<float>(x) + 0.5f - half.x,
                        half.y - static_cast<float>(y) - 0.5f};
            // Insets of 1 and 6 pixels leave a white rim 5 pixels wide.
            const float outer = Coverage(RoundedBox(p, half - glm::vec2(1.0f), 16.0f));
            const float inner = Coverage(RoundedBox(p, half - glm::vec2(6.0f), 12.0f));
            const float play = Coverage(PlayTriangle(p + glm::vec2(2.0f, 0.0f), 22.0f));
            glm::vec3 colour = glm::mix(rim, red, inner);
            colour = glm::mix(colour, white, play * inner);
            image.Set(x, y, Pixel(colour, outer));
        }
    return image;
}

} // namespace

const engine::ui::Sprite& VideoIcon() {
    // Painted on the first call; the reference stays valid for later ones.
    static const engine::ui::Sprite sprite = engine::ui::paint::ToSprite(PaintVideoIcon());
    return sprite;
}

} // namespace InventoryArt
