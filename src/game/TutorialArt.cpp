#include "game/TutorialArt.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintedSprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace TutorialArt {
namespace {

constexpr int kSize = 128;
constexpr glm::vec3 kOutline{0.22f, 0.13f, 0.08f};
constexpr float kOutlineWidth = 4.0f;

using engine::ui::paint::Coverage;
using engine::ui::paint::Pixel;

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    return engine::ui::paint::RoundedBox(p - centre, half, radius);
}

float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto edge = [&](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 d = to - from;
        const glm::vec2 n =
            glm::normalize(glm::vec2(d.y, -d.x)); // outward for a, b, c anticlockwise
        return glm::dot(p - from, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// A shape given as a signed distance (pixels, negative inside) with a colour per point, drawn
// with a dark outline so it reads on sky, grass and the dim panel alike.
using Distance = std::function<float(glm::vec2)>;
using Fill = std::function<glm::vec3(glm::vec2)>;

engine::Image Paint(const Distance& distance, const Fill& fill) {
    engine::Image image(kSize, kSize);
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f - half,
                              half - static_cast<float>(y) - 0.5f};
            const float d = distance(p);
            const glm::vec3 colour = glm::mix(kOutline, fill(p), Coverage(d + kOutlineWidth));
            image.Set(x, y, Pixel(colour, Coverage(d)));
        }
    return image;
}

float HandDistance(glm::vec2 p) {
    float d = Capsule(p, {-4.0f, 0.0f}, {-4.0f, 50.0f}, 11.0f);            // index finger
    d = std::min(d, RoundedBox(p, {2.0f, -14.0f}, {27.0f, 22.0f}, 13.0f)); // palm
    d = std::min(d, Capsule(p, {-22.0f, -14.0f}, {-40.0f, 6.0f}, 9.5f));   // thumb
    for (float x : {10.0f, 21.0f})                                         // folded fingers
        d = std::min(d, Capsule(p, {x, 2.0f}, {x, 6.0f}, 8.5f));
    d = std::min(d, RoundedBox(p, {2.0f, -48.0f}, {25.0f, 14.0f}, 4.0f)); // sleeve
    return d;
}

glm::vec3 HandFill(glm::vec2 p) {
    if (p.y < -36.0f)
        return {0.25f, 0.52f, 0.95f};
    // A little shade on the folded fingers' side keeps the finger reading as the pointer.
    const float shade = std::clamp((p.x - 4.0f) / 40.0f, 0.0f, 0.25f);
    return glm::vec3(1.0f, 0.84f, 0.68f) * (1.0f - shade);
}

float ArrowDistance(glm::vec2 p) {
    const float shaft = RoundedBox(p, {0.0f, -22.0f}, {16.0f, 34.0f}, 6.0f);
    const float head = Triangle(p, {-44.0f, 4.0f}, {44.0f, 4.0f}, {0.0f, 56.0f});
    return std::min(shaft, head - 3.0f);
}

// The classic heart, scaled to the picture.
float HeartDistance(glm::vec2 p) {
    const float scale = 96.0f;
    glm::vec2 q = (p + glm::vec2(0.0f, 46.0f)) / scale;
    q.x = std::abs(q.x);
    auto dot2 = [](glm::vec2 v) {
        return glm::dot(v, v);
    };
    float d;
    if (q.y + q.x > 1.0f)
        d = std::sqrt(dot2(q - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    else
        d = std::sqrt(std::min(dot2(q - glm::vec2(0.0f, 1.0f)),
                               dot2(q - 0.5f * std::max(q.x + q.y, 0.0f)))) *
            (q.x - q.y > 0.0f ? 1.0f : -1.0f);
    return d * scale;
}

// Five points: fold the point into half of one point's sector, then the edge from the tip to
// the notch beside it is the whole outline.
float StarDistance(glm::vec2 p) {
    const float sector = 2.0f * 3.14159265f / 5.0f;
    float angle = std::abs(std::remainder(std::atan2(p.x, p.y), sector));
    const float radius = glm::length(p);
    const glm::vec2 q{radius * std::sin(angle), radius * std::cos(angle)};
    const glm::vec2 tip{0.0f, 60.0f};
    const glm::vec2 notch{25.0f * std::sin(sector * 0.5f), 25.0f * std::cos(sector * 0.5f)};
    const glm::vec2 edge = notch - tip, toQ = q - tip;
    const float h = std::clamp(glm::dot(toQ, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
    const float distance = glm::length(toQ - edge * h);
    // Inside lies towards the centre of the edge from tip to notch.
    return edge.x * toQ.y - edge.y * toQ.x < 0.0f ? -distance : distance;
}

} // namespace

const engine::ui::Sprite& PointingHand() {
    static const engine::ui::Sprite sprite =
        engine::ui::paint::ToSprite(Paint(HandDistance, HandFill));
    return sprite;
}

const engine::ui::Sprite& Arrow() {
    static const engine::ui::Sprite sprite = engine::ui::paint::ToSprite(
        Paint(ArrowDistance, [](glm::vec2) { return glm::vec3(1.0f, 0.82f, 0.15f); }));
    return sprite;
}

const engine::ui::Sprite& Heart() {
    static const engine::ui::Sprite sprite =
        engine::ui::paint::ToSprite(Paint(HeartDistance, [](glm::vec2 p) {
            return glm::mix(glm::vec3(0.92f, 0.16f, 0.28f), glm::vec3(1.0f, 0.45f, 0.55f),
                            std::clamp((p.y + 10.0f) / 60.0f, 0.0f, 1.0f) * 0.6f);
        }));
    return sprite;
}

const engine::ui::Sprite& Star() {
    static const engine::ui::Sprite sprite = engine::ui::paint::ToSprite(
        Paint(StarDistance, [](glm::vec2) { return glm::vec3(1.0f, 0.80f, 0.12f); }));
    return sprite;
}

} // namespace TutorialArt
