/*
 * Collects quads as vertices, indices and batches. AddQuad drops fully transparent quads, cuts
 * axis-aligned ones to the clip, and hands what is left to Append, which writes four vertices and
 * six indices. The clip in force when a quad is added is the one that counts, so SetClip must come
 * before the quads it should affect.
 */
#include "engine/ui/UiMesh.h"

#include <array>

namespace engine::ui {
namespace {

bool AxisAligned(const std::array<glm::vec2, 4>& c) {
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
           c[1].x >= c[0].x && c[3].y >= c[0].y;
}

} // namespace

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clip_.reset();
}

void UiMesh::AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                     glm::vec4 color, UiTextureRef texture) {
    if (color.a <= 0.0f)
        return;
    // A rotated or mirrored quad is passed on uncut, since the cut below yields an upright
    // rectangle.
    if (!clip_ || !AxisAligned(corners)) {
        Append(corners, uvMin, uvMax, color, texture);
        return;
    }
    UiRect quad{corners[0], corners[2] - corners[0]};
    UiRect kept = quad.Intersect(*clip_);
    if (kept.size.x <= 0.0f || kept.size.y <= 0.0f)
        return;
    glm::vec2 span = glm::max(quad.size, glm::vec2(1e-6f));
    // These are fractions of the quad: one 10 wide, cut at x = 4, has from.x = 0.4, so uv 0..1
    // becomes 0.4..1 and the picture is not squeezed.
    glm::vec2 from = (kept.min - quad.min) / span, to = (kept.max() - quad.min) / span;
    glm::vec2 uvSpan = uvMax - uvMin;
    glm::vec2 low = kept.min, high = kept.max();
    Append({low, glm::vec2(high.x, low.y), high, glm::vec2(low.x, high.y)}, uvMin + uvSpan * from,
           uvMin + uvSpan * to, color, texture);
}

void UiMesh::Append(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                    glm::vec4 color, const UiTextureRef& texture) {
    auto first = static_cast<std::uint32_t>(vertices_.size());
    const std::array<glm::vec2, 4> uvs{uvMin, glm::vec2(uvMax.x, uvMin.y), uvMax,
                                       glm::vec2(uvMin.x, uvMax.y)};
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({glm::vec3(corners[i], 0.0f), uvs[i], color});
    if (batches_.empty() || !(batches_.back().texture == texture))
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(first + index);
    batches_.back().indexCount += 6;
}

} // namespace engine::ui
