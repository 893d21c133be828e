/*
 * Draws the particle pictures from formulas instead of loading them. Each shape function gives the
 * alpha at a point of its square, and the image builder samples them side by side into one white
 * strip. The strip becomes a texture once, on first request, and is shared from then on. Callers
 * pick a picture by the horizontal range of its cell.
 */
#include "engine/render/particles/ParticleSprites.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Shape = float (*)(float x, float y); // x, y in [-1, 1], y up; returns alpha in [0, 1]

float Smooth(float edge0, float edge1, float v) {
    // The edges must differ, as their distance is the divisor. Below edge0 the result is 0, above
    // edge1 it is 1, and halfway it is 0.5.
    float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float SoftDot(float x, float y) {
    return 1.0f - Smooth(0.2f, 1.0f, std::hypot(x, y));
}

float Flame(float x, float y) {
    // A teardrop, round below and pointed above.
    float width = y < 0.0f ? std::sqrt(std::max(0.0f, 1.0f - y * y)) : 1.0f - y;
    // The half-width shrinks toward the tip: at y = 0.5 width is 0.5, so alpha reaches zero near x
    // = 0.4.
    return width <= 0.0f ? 0.0f : 1.0f - Smooth(0.3f, 1.0f, std::abs(x) / (width * 0.8f + 1e-3f));
}

float Spark(float x, float y) {
    float core = 1.0f - Smooth(0.0f, 0.35f, std::hypot(x, y));
    // Each arm subtracts its fade across and its fade along, which can go below zero, hence the
    // clamp at the end.
    float rays =
        std::max(1.0f - Smooth(0.0f, 0.12f, std::abs(x)) - Smooth(0.3f, 1.0f, std::abs(y)),
                 1.0f - Smooth(0.0f, 0.12f, std::abs(y)) - Smooth(0.3f, 1.0f, std::abs(x)));
    return std::clamp(std::max(core, rays), 0.0f, 1.0f);
}

float Heart(float x, float y) {
    float px = x * 1.2f, py = y * 1.2f + 0.25f;
    // The implicit heart curve: points where the expression is zero or less lie inside, which
    // gives a hard edge.
    float v = std::pow(px * px + py * py - 1.0f, 3.0f) - px * px * py * py * py;
    return v <= 0.0f ? 1.0f : 0.0f;
}

float Fish(float x, float y) {
    float body = (x * x) / 0.45f + (y * y) / 0.12f <= 1.0f ? 1.0f : 0.0f;
    float tail = (x > 0.55f && x < 0.95f && std::abs(y) < (x - 0.5f) * 0.9f) ? 1.0f : 0.0f;
    // The eye is a hole: it multiplies the alpha to zero. It sits on the left and the tail on the
    // right, so the fish faces left.
    float eye = std::hypot(x + 0.4f, y - 0.05f) < 0.07f ? 0.0f : 1.0f;
    return std::max(body, tail) * eye;
}

float Seahorse(float x, float y) {
    // A curled body: a bent stroke with a snout and a curled tail.
    float head = std::hypot(x - 0.1f, y - 0.6f) < 0.25f ? 1.0f : 0.0f;
    float snout = (x < -0.05f && x > -0.5f && std::abs(y - 0.6f) < 0.08f) ? 1.0f : 0.0f;
    float bodyCentre = 0.2f + 0.25f * std::sin(y * 2.0f);
    float body = (y < 0.5f && y > -0.55f && std::abs(x - bodyCentre) < 0.2f) ? 1.0f : 0.0f;
    float tailRing = std::abs(std::hypot(x + 0.05f, y + 0.7f) - 0.2f) < 0.08f ? 1.0f : 0.0f;
    return std::max({head, snout, body, tailRing});
}

float Raindrop(float x, float y) {
    float streak = 1.0f - Smooth(0.0f, 0.15f, std::abs(x));
    return streak * (1.0f - Smooth(0.6f, 1.0f, std::abs(y)));
}

float Puff(float x, float y) {
    float d = std::hypot(x, y);
    // Five lobes move the outer edge between 0.87 and 1.03.
    float lumps = 0.08f * std::sin(std::atan2(y, x) * 5.0f);
    return 1.0f - Smooth(0.4f, 0.95f + lumps, d);
}

// Indexed by the value of ParticleSprite, so the order here must match the enumeration.
constexpr Shape kShapes[kParticleSpriteCount] = {SoftDot, Flame,    Spark,    Heart,
                                                 Fish,    Seahorse, Raindrop, Puff};

} // namespace

Image BuildParticleSpriteImage() {
    const int n = kParticleSpritePixels;
    Image image(n * kParticleSpriteCount, n);
    for (int s = 0; s < kParticleSpriteCount; ++s)
        for (int py = 0; py < n; ++py)
            for (int px = 0; px < n; ++px) {
                // Samples pixel centres: with 32 pixels, x runs from -0.96875 to 0.96875. Row 0
                // gets the highest y, because the shapes have y up.
                float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(n) * 2.0f - 1.0f;
                float y = 1.0f - (static_cast<float>(py) + 0.5f) / static_cast<float>(n) * 2.0f;
                float alpha = std::clamp(kShapes[s](x, y), 0.0f, 1.0f);
                image.Set(s * n + px, py, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255)});
            }
    return image;
}

std::shared_ptr<Texture2D> ParticleSpriteSheet() {
    static const std::shared_ptr<Texture2D> sheet = [] {
        auto texture = std::make_shared<Texture2D>(BuildParticleSpriteImage(), true);
        texture->filter = TextureFilter::Linear;
        texture->wrap = TextureWrap::Clamp;
        return texture;
    }();
    return sheet;
}

// Heart has value 3 of 8, so its range is 0.375 to 0.5.
glm::vec2 ParticleSpriteU(ParticleSprite sprite) {
    float w = 1.0f / static_cast<float>(kParticleSpriteCount);
    float left = static_cast<float>(static_cast<int>(sprite)) * w;
    return {left, left + w};
}

} // namespace engine
