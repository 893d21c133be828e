#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

// One glyph at one pixel size: its bitmap's place on a page of the glyph atlas (uv in picture
// space, (0,0) bottom-left) and its metrics in pixels.
struct GlyphInfo {
    bool found = false;   // false: the font has no such character
    bool visible = false; // false: nothing to draw (a space)
    int page = 0;
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec2 size{0.0f};    // bitmap width and height
    glm::vec2 bearing{0.0f}; // left edge and top edge from the pen on the baseline (y up)
    float advance = 0.0f;
};

// The font text is measured and drawn with. The platform supplies the real one (FreeType with a
// CJK face, glyphs rasterised on demand); without one, text lays out as nothing and draws
// nothing.
class Font {
public:
    virtual ~Font() = default;
    virtual GlyphInfo Glyph(char32_t codepoint, int pixelSize) = 0;
    virtual float LineHeight(int pixelSize) const = 0;
    virtual float Ascender(int pixelSize) const = 0;

    static Font* Default() { return default_; }
    static void SetDefault(Font* font) { default_ = font; }

private:
    static inline Font* default_ = nullptr;
};

} // namespace engine::ui
