#pragma once

#include "engine/ui/UiRect.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::ui {

// What a run of quads samples: nothing (plain colour), a texture or render texture, or a page
// of the glyph atlas (coverage only, tinted by the vertex colour).
struct UiTextureRef {
    enum class Kind { White, Texture, Glyphs };
    Kind kind = Kind::White;
    const engine::Texture* texture = nullptr;
    int glyphPage = 0;
    friend bool operator==(const UiTextureRef&, const UiTextureRef&) = default;
};

struct UiVertex {
    glm::vec3 position; // canvas space
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiBatch {
    UiTextureRef texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Quads of one canvas in draw order; consecutive quads with the same texture share a batch.
// While a clip rectangle is set, axis-aligned quads are cut to it (their uv cut to match) and
// quads wholly outside are dropped, which is how scroll views hide what is scrolled away.
class UiMesh {
public:
    void Clear();
    // Corners: bottom-left, bottom-right, top-right, top-left; uv (0,0) is the bottom-left.
    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                 glm::vec4 color, UiTextureRef texture);
    void SetClip(std::optional<UiRect> clip) { clip_ = clip; }
    const std::optional<UiRect>& clip() const { return clip_; }

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }

private:
    void Append(const std::array<glm::vec2, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                glm::vec4 color, const UiTextureRef& texture);

    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
    std::optional<UiRect> clip_;
};

} // namespace engine::ui
