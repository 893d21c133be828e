/*
 * Paints a row of round faces, from frowning to smiling, and a heart, without any image files. A
 * face is layered pixel by pixel from signed distances, negative inside a shape, which Coverage
 * turns into soft-edged blending; the heart is sampled from its formula instead. Each set is
 * painted on first use and then kept, so callers can hold on to the returned references.
 */
#include "creatures/EmojiFaces.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintedSprite.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>

namespace EmojiFaces {
namespace {

using engine::ui::paint::Coverage;
using engine::ui::paint::Pixel;

constexpr int kSize = 96;

struct FaceLook {
    glm::vec3 skin;
    float smile;  // mouth curve: negative frowns, positive smiles
    float mouthY; // height of the mouth's corners below the centre
    bool cheeks;
};

// The order is the order of the sprites. Corner height and curve balance each other: with a radius
// of 46, the first mouth runs from -19.3 at the corners up to -10.5 in the middle, the last from
// -10.1 down to -19.8, so both fill the same band.
constexpr std::array<FaceLook, count> kLooks = {{
    {{0.93f, 0.33f, 0.27f}, -0.55f, 0.42f, false},
    {{0.97f, 0.60f, 0.24f}, -0.25f, 0.40f, false},
    {{0.99f, 0.84f, 0.26f}, 0.0f, 0.38f, false},
    {{0.86f, 0.90f, 0.30f}, 0.35f, 0.28f, false},
    {{0.45f, 0.85f, 0.40f}, 0.6f, 0.22f, true},
}};

// Distance to the mouth: a parabola through both corners, bending by `smile`, as a stroke.
float MouthDistance(glm::vec2 p, const FaceLook& look, float radius) {
    const float halfWidth = radius * 0.45f;
    const float cornerY = -radius * look.mouthY;
    // Beyond a corner the nearest point stays the corner itself, which gives the stroke round
    // ends.
    const float x = std::clamp(p.x, -halfWidth, halfWidth);
    const float t = x / halfWidth;
    const float curveY = cornerY - look.smile * radius * 0.35f * (1.0f - t * t);
    // Measured to the curve point at the same x, not the truly nearest one, which is close enough
    // for so flat a curve. Subtracting 0.06 of the radius makes the stroke about 5.5 pixels thick.
    return glm::length(p - glm::vec2(x, curveY)) - radius * 0.06f;
}

engine::Image Paint(const FaceLook& look) {
    engine::Image image(kSize, kSize);
    const float half = kSize * 0.5f;
    // The 2 pixels left at the border give the soft rim room inside the image.
    const float radius = half - 2.0f;
    const glm::vec3 outline{0.35f, 0.22f, 0.12f};
    const glm::vec3 dark{0.22f, 0.13f, 0.08f};
    const glm::vec3 rosy{0.98f, 0.50f, 0.55f};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres relative to the middle, with y turned upwards: row 0 lies at 47.5.
            const glm::vec2 p{static_cast<float>(x) + 0.5f - half,
                              half - static_cast<float>(y) - 0.5f};
            const float disc = glm::length(p) - radius;
            const float alpha = Coverage(disc);
            // The skin starts 4 pixels inside the rim, which leaves the outline as a ring.
            glm::vec3 colour = glm::mix(outline, look.skin, Coverage(disc + 4.0f));
            if (look.cheeks)
                for (float side : {-1.0f, 1.0f})
                    colour =
                        glm::mix(colour, rosy,
                                 0.7f * Coverage(glm::length(p - glm::vec2(side * radius * 0.55f,
                                                                           -radius * 0.12f)) -
                                                 radius * 0.14f));
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec2 eye{side * radius * 0.33f, radius * 0.22f};
                colour = glm::mix(colour, dark, Coverage(glm::length(p - eye) - radius * 0.11f));
            }
            // Blended last, so the mouth lies over skin and cheeks. Only the disc sets the alpha.
            colour = glm::mix(colour, dark, Coverage(MouthDistance(p, look, radius)));
            image.Set(x, y, Pixel(colour, alpha));
        }
    return image;
}

// The heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, sampled four times a pixel for soft edges.
engine::Image PaintHeart() {
    engine::Image image(kSize, kSize);
    const glm::vec3 pink{0.96f, 0.35f, 0.52f};
    constexpr int kSamples = 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (static_cast<float>(x) + (sx + 0.5f) / kSamples) / kSize;
                    const float v = (static_cast<float>(y) + (sy + 0.5f) / kSamples) / kSize;
                    // The image spans -1.3 to 1.3 across. Vertically it runs from 1.43 down to
                    // -1.17, as the heart's lobes rise above 1 while its tip ends at -1.
                    const float hx = (u - 0.5f) * 2.6f;
                    const float hy = (0.55f - v) * 2.6f;
                    const float a = hx * hx + hy * hy - 1.0f;
                    inside += a * a * a - hx * hx * hy * hy * hy <= 0.0f ? 1 : 0;
                }
            // The share of the 16 samples inside becomes the alpha: 9 hits give 0.5625.
            image.Set(x, y, Pixel(pink, static_cast<float>(inside) / (kSamples * kSamples)));
        }
    return image;
}

} // namespace

const engine::ui::Sprite& Heart() {
    static const engine::ui::Sprite sprite = engine::ui::paint::ToSprite(PaintHeart());
    return sprite;
}

const std::array<engine::ui::Sprite, count>& Sprites() {
    static const std::array<engine::ui::Sprite, count> sprites = [] {
        std::array<engine::ui::Sprite, count> made;
        for (std::size_t i = 0; i < kLooks.size(); ++i)
            made[i] = engine::ui::paint::ToSprite(Paint(kLooks[i]));
        return made;
    }();
    return sprites;
}

} // namespace EmojiFaces
