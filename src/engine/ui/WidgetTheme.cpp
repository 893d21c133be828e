/*
 * Draws the widgets' shared sprites in code, as white images whose alpha holds the shape, which
 * leaves the colour to the widget. RoundedImage measures each pixel's distance to the edge and
 * Coverage turns it into alpha. The sprites and the theme are function statics, built on first
 * call and then shared.
 */
#include "engine/ui/WidgetTheme.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::ui {
namespace {

// Coverage of a pixel by a shape given its distance to the edge (negative inside).
std::uint8_t Coverage(float distance) {
    // An edge through the pixel's centre (distance 0) gives alpha 0.5, stored as 128; half a pixel
    // further out gives 0.
    float alpha = std::clamp(0.5f - distance, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
}

std::shared_ptr<engine::Texture2D> MakeTexture(engine::Image image) {
    auto texture = std::make_shared<engine::Texture2D>(std::move(image));
    texture->filter = engine::TextureFilter::Linear;
    texture->wrap = engine::TextureWrap::Clamp;
    return texture;
}

engine::Image RoundedImage(int size, float radius) {
    engine::Image image(size, size);
    float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
            glm::vec2 q = glm::abs(p) - glm::vec2(half - radius);
            float distance = glm::length(glm::max(q, glm::vec2(0.0f))) +
                             std::min(std::max(q.x, q.y), 0.0f) - radius;
            image.Set(x, y, {255, 255, 255, Coverage(distance)});
        }
    return image;
}

} // namespace

const Sprite& WidgetTheme::Rounded() {
    static const Sprite sprite = [] {
        Sprite made;
        made.texture = MakeTexture(RoundedImage(64, 24.0f));
        // Two pixels more than the radius of 24, so the rounded corners lie wholly in the parts
        // that slicing leaves unstretched.
        made.border = glm::vec4(26.0f);
        return made;
    }();
    return sprite;
}

const Sprite& WidgetTheme::Disc() {
    static const Sprite sprite = [] {
        Sprite made;
        // A radius of half the size turns the rounded square into a circle.
        made.texture = MakeTexture(RoundedImage(128, 64.0f));
        return made;
    }();
    return sprite;
}

const WidgetTheme& WidgetTheme::Default() {
    static const WidgetTheme theme;
    return theme;
}

} // namespace engine::ui
